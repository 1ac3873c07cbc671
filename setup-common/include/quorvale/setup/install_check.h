// The last look of an install: did it happen? Nothing in an install stops
// on a failure, so a folder the unpacker could not fill (a full drive, a
// path too long for Windows, a machine that went read-only), a member the
// unpacker found damaged, or a site or database that was not made would
// otherwise end on the success page. The look compares the machine with the
// archive the program carries and with the steps it ran: every member where
// the install leaves it and whole, the components registered, the service,
// the two records, and no step failed whose failure leaves the installed
// system unable to work. Each end hands it a table of what differs.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "quorvale/setup/component_recipe.h"
#include "quorvale/setup/install_records.h"
#include "quorvale/setup/payload_member.h"

namespace quorvale::setup {

class ProgressPage;

// A member a step rewrote, or gave a new name (now: its path afterwards;
// empty: where it was unpacked) and a server took over: there afterwards,
// its size no longer the archive's.
struct ChangedMember {
  std::string member;
  std::string now;
};

// One end's install as its end check sees it.
struct InstallEssentials {
  InstallEnd end;
  std::string folder;                      // the install folder as typed
  std::span<const PayloadMember> members;  // the archive the program carries
  // Each component step as it ran: where its files went, which it deleted.
  std::vector<PlacedComponents> components;
  std::vector<ChangedMember> changed;
  // The list lines after which the installed system cannot work.
  std::vector<const char*> failures;
  // The service the install registers, by name, with its program in the
  // install folder (nullptr: none).
  const char* service = nullptr;
  const char* service_program = nullptr;
  // How the program waits for what its programs do (registrations).
  const SystemHelpers* waits = nullptr;
};

// What the look found wanting, each part as the list names it.
struct InstallShortfall {
  // A member under the install folder by its name there, one elsewhere by
  // its path, "反安装注册表项" for an uninstall entry whose UninstallString
  // is not the one the install writes, "Uninstall.ini" for a record that
  // does not hold the install folder as SetupDir. A member there with a
  // size other than the archive's counts as missing.
  std::vector<std::string> missing;
  // A counted failure line without its "失败...", "<path>注册" for a
  // component whose class does not name it, "系统服务<name>注册" for the
  // service.
  std::vector<std::string> failed;
  bool Empty() const { return missing.empty() && failed.empty(); }
};

// list: the step list as the run left it.
InstallShortfall FindShortfall(RegistryHelpers& registry, IniHelpers& ini,
                               const std::vector<std::string>& list, const InstallEssentials& essentials);

// head followed by the parts joined by "、", naming at most `most` of them
// and then how many there are ("等12项"). The uninstall's last look names
// what it left the same way.
std::string NamedParts(const char* head, const std::vector<std::string>& parts,
                       std::size_t most = std::numeric_limits<std::size_t>::max());

// "缺少：a、b", "未完成：c" or both with "；" between, naming at most `most`
// parts of each and then how many there are ("等12项").
std::string ShortfallText(const InstallShortfall& shortfall,
                          std::size_t most = std::numeric_limits<std::size_t>::max());

// The look as an install's last step, showing nothing when nothing is
// wanting. Otherwise the list gets "安装失败，" with the shortfall's text
// and "...", and Complete shows the failure (the program then ends failed).
void CheckInstallation(ProgressPage& page, RegistryHelpers& registry, IniHelpers& ini,
                       const InstallEssentials& essentials);

}  // namespace quorvale::setup
