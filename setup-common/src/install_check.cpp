#include "quorvale/setup/install_check.h"

#include <algorithm>

#include "installed_parts.h"
#include "quorvale/setup/complete_page.h"
#include "quorvale/setup/progress_page.h"

namespace quorvale::setup {

namespace {

// The two records: the entry's UninstallString and the record's SetupDir.
std::vector<std::string> MissingRecords(RegistryHelpers& registry, IniHelpers& ini,
                                        const InstallEssentials& e) {
  std::vector<std::string> missing;
  Err err;  // a look that fails finds nothing
  std::string uninstall;
  err.Resume([&] {
    uninstall = registry.ReadString(win32::HKEY_LOCAL_MACHINE, UninstallKeyOf(e.end), "UninstallString",
                                    detail::kReadBack);
  });
  if (uninstall != UninstallStringOf(e.folder)) missing.push_back("反安装注册表项");
  std::string setup_dir;
  err.Resume([&] {
    ini.INIFileName = UninstallRecordPath(e.folder);
    setup_dir = ini.GetIniKey(kUninstallSection, "SetupDir");
  });
  if (setup_dir != e.folder) missing.push_back("Uninstall.ini");
  return missing;
}

// The counted failure lines the list holds, each once, as steps: the line
// without its "失败...".
std::vector<std::string> FailedSteps(const std::vector<std::string>& list, const InstallEssentials& e) {
  std::vector<std::string> failed;
  for (const auto& line : list)
    for (const char* counted : e.failures) {
      if (line != counted) continue;
      std::string step = line.substr(0, line.rfind("失败..."));
      if (std::find(failed.begin(), failed.end(), step) == failed.end()) failed.push_back(step);
    }
  return failed;
}

}  // namespace

std::string NamedParts(const char* head, const std::vector<std::string>& parts, std::size_t most) {
  std::string text = head;
  for (std::size_t i = 0; i < parts.size() && i < most; ++i) text += (i ? "、" : "") + parts[i];
  if (parts.size() > most) text += "等" + std::to_string(parts.size()) + "项";
  return text;
}

InstallShortfall FindShortfall(RegistryHelpers& registry, IniHelpers& ini,
                               const std::vector<std::string>& list, const InstallEssentials& e) {
  InstallShortfall s;
  s.missing = detail::MissingMembers(e);
  for (auto& record : MissingRecords(registry, ini, e)) s.missing.push_back(std::move(record));
  s.failed = FailedSteps(list, e);
  // The registrations are the work of programs started without waiting:
  // waited for as the install waits for a file.
  std::vector<std::string> unregistered;
  auto registered = [&] {
    unregistered = detail::Unregistered(registry, e);
    return unregistered.empty();
  };
  if (e.waits)
    e.waits->SleepUntil(registered);
  else
    registered();
  for (auto& step : unregistered) s.failed.push_back(std::move(step));
  return s;
}

std::string ShortfallText(const InstallShortfall& s, std::size_t most) {
  std::string text;
  if (!s.missing.empty()) text = NamedParts("缺少：", s.missing, most);
  if (!s.failed.empty()) text += (text.empty() ? "" : "；") + NamedParts("未完成：", s.failed, most);
  return text;
}

void CheckInstallation(ProgressPage& page, RegistryHelpers& registry, IniHelpers& ini,
                       const InstallEssentials& essentials) {
  const auto shortfall = FindShortfall(registry, ini, page.SetupList.Items(), essentials);
  if (shortfall.Empty()) return;
  page.ListLine("安装失败，" + ShortfallText(shortfall) + "...");
  page.Program().Page<CompletePage>().ShowFailure(shortfall, essentials.folder);
}

}  // namespace quorvale::setup
