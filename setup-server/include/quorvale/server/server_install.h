// The server end's install sequence, run on the progress page Install: the
// payload unpacked, the WinWebMail mail site (or the mail files removed),
// the controls registered, System.ini completed, the agent's service
// installed, the desktop shortcut, the unpacking files deleted and the
// installation recorded for the uninstaller.
#pragma once

#include <string>
#include <vector>

#include "quorvale/server/server_end.h"
#include "quorvale/setup/component_recipe.h"
#include "quorvale/setup/sequence.h"
#include "quorvale/setup/site_recipe.h"
#include "quorvale/setup/system_ini_step.h"

namespace quorvale::server {

class ServerInstall : public setup::Sequence<ServerInstall> {
 public:
  using Sequence::Sequence;
  static constexpr const char* kFinalText = "安装完毕...";
  // The steps in the order they run.
  static const std::vector<Step>& Steps();

 private:
  void ReadChoices();
  void MakeFolder();
  void Unpack();
  void BuildMailSite();
  void PlaceMailPage();
  void RegisterMailComponent();
  void RemoveMailFiles();
  void RegisterControls();
  void CompleteConfiguration();
  void InstallService();
  void MakeShortcut();
  void DeleteUnpackingFiles();
  void RecordInstallation();
  // The archive's members where the steps left them, the controls' and the
  // service's registration, the registry entry and the record, and no
  // failed step the installed end cannot work after: when anything is
  // wanting, the list says what and Complete shows the failure.
  void CheckInstallation();

  bool WithWinWebMail() const { return choices_.winwebmail; }
  bool WithoutWinWebMail() const { return !choices_.winwebmail; }

  // The variant's components from the install folder into target, and
  // what the recipe did kept for the end check.
  void Register(const setup::ComponentVariant& variant, const std::string& target);
  const std::string& Folder() const { return choices_.folder; }

  ServerEnd::Helpers helpers_;
  // What the pages hold, handed over at the start.
  setup::ServerChoices choices_;
  std::string system_folder_;
  // The mail site's number and account, for the uninstall record.
  setup::SiteOutcome mail_site_;
  // Each component step as it ran.
  std::vector<setup::PlacedComponents> placed_;
};

}  // namespace quorvale::server
