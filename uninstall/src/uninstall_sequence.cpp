#include "quorvale/uninstall/uninstall_sequence.h"

#include "quorvale/setup/component_recipe.h"
#include "quorvale/setup/connection_settings.h"
#include "quorvale/setup/install_check.h"
#include "quorvale/setup/install_records.h"
#include "quorvale/setup/site_recipe.h"
#include "quorvale/setup/system_helpers.h"
#include "quorvale/uninstall/repair_folder.h"
#include "quorvale/uninstall/uninstall_complete_page.h"

namespace quorvale::uninstall {

using namespace setup;

namespace {

constexpr const char* kTitle = "卸载";
constexpr const char* kRecordFailed = "主控端配置文件参数调用失败，无法进行卸载操作！";

}  // namespace

// A step that is skipped leaves the bar where it is, except where the
// table moves it past the step (the rows without a caption); a width of
// 0 leaves the bar to the work (the shared recipes).
const std::vector<UninstallSequence::Step>& UninstallSequence::Steps() {
  using S = UninstallSequence;
  static const std::vector<Step> steps = {
      {.caption = "正在准备卸载主控端程序...", .bar = 200, .work = &S::TakeFolders},
      {.bar = 300, .work = &S::ReadRecord},
      {.work = &S::LookForSites, .when = &S::WithoutWholeRecord},
      {.caption = "正在准备删除主控端站点...", .bar = 300, .work = &S::FindSite, .when = &S::WithSiteNumber},
      {.bar = 1000, .work = &S::Skip, .when = &S::WithoutSiteNumber},
      {.caption = "正在删除网站独立帐户...",
       .bar = 500,
       .work = &S::RemoveAccount,
       .failure = "网站独立帐户删除失败...",
       .when = &S::AccountToRemove},
      {.caption = "正在删除主控端站点...",
       .bar = 1000,
       .work = &S::RemoveSite,
       .failure = "主控端站点删除失败...",
       .when = &S::SitePresent},
      {.work = &S::LookForDatabase, .when = &S::WithoutWholeRecord},
      {.caption = "正在准备删除数据库...",
       .bar = 1800,
       .work = &S::ConnectAdministrator,
       .when = &S::WithSqlServer},
      {.bar = 2500, .work = &S::Skip, .when = &S::NotConnected},
      {.work = &S::RemoveDatabase, .when = &S::Connected},
      {.work = &S::RemoveComponents},
      {.caption = "正在更新注册表...", .bar = kBarFull, .work = &S::DeleteEntry},
      // Only when something is left: a line of its own.
      {.work = &S::CheckLeftovers},
  };
  return steps;
}

bool UninstallSequence::AccountToRemove() const {
  for (const auto& site : sites_)
    if (!site.account.empty()) return true;
  return false;
}

// With a whole record, as it names the kind; else when a database or
// login was found.
bool UninstallSequence::WithSqlServer() const {
  return whole_record_ ? IsSqlServerType(kind_) : database_found_;
}

void UninstallSequence::TakeFolders() {
  folder_ = RepairFolder(Program().AppPath());
  Resume([&] { windir_ = SystemHelpers::GetWindowsFolder(); });
  Resume([&] { sysdir_ = SystemHelpers::GetSystemFolder(); });
  Helpers().StopOnDamagedMachine(kTitle);
  Page().MoveBar(100);
  Resume([&] { record_present_ = UninstallRecordPresent(folder_); });
}

void UninstallSequence::ReadRecord() {
  if (!record_present_) return;
  // A record that is there but cannot be read would leave the site and
  // the database behind, their traces gone with the install folder.
  ControlEndRecord r;
  if (!Resume([&] { r = ReadControlEndRecord(Helpers(), folder_); }))
    Helpers().Stop(kRecordFailed, ui::MsgIcon::Question, kTitle);
  kind_ = r.DataType;
  admin_ = {.server = r.MSSQLServer, .uid = r.MSSQLUserName, .pwd = r.MSSQLPassWord};
  db_ = {.name = r.SQLDataBase, .login = r.SQLUserName, .password = ""};
  site_number_ = r.SiteNum;
  user_ = r.User;
  // An install writes User last; a record cut short lacks it.
  whole_record_ = !kind_.empty() && !site_number_.empty() && !user_.empty() &&
                  (!r.UsesSqlServer() || (!db_.name.empty() && !db_.login.empty()));
}

void UninstallSequence::LookForSites() {
  if (!Resume([&] { sites_ = setup::FindOwnSites(folder_); }))
    not_found_.push_back("主控端站点（无法读取IIS站点）");
  SequenceErr().Clear();
  site_number_ = sites_.empty() ? "" : sites_.front().number;
}

void UninstallSequence::FindSite() {
  SequenceErr().Clear();
  // Found where it lies: there.
  if (!whole_record_) return;
  if (SiteExists(SequenceErr(), site_number_)) sites_ = {{site_number_, user_}};
}

void UninstallSequence::RemoveAccount() {
  for (const auto& site : sites_)
    if (!site.account.empty()) DeleteSiteAccount(SequenceErr(), site.account);
}

void UninstallSequence::RemoveSite() {
  for (const auto& site : sites_) DeleteWebSite(SequenceErr(), site.number);
}

void UninstallSequence::LookForDatabase() {
  ConnectionSettings settings;
  Resume([&] { settings = ReadConnectionSettings(ReadSettingsFile(folder_)); });
  const bool sql_in_use = IsSqlServerType(kind_) || IsSqlServerType(settings.type);
  const ComPtr<IDispatch> c = OpenAdministrator(Page(), admin_, 0);
  if (!c) {
    if (sql_in_use) not_found_.push_back("数据库（无法连接SQL Server）");
    return;
  }
  db_ = FindOwnDatabase(c.get(), folder_);
  SequenceErr().Clear();
  database_found_ = !db_.name.empty() || !db_.login.empty();
}

void UninstallSequence::ConnectAdministrator() {
  Page().MoveBar(1200);
  administrator_ = OpenAdministrator(Page(), admin_, 1500);
}

void UninstallSequence::RemoveDatabase() { setup::RemoveDatabase(Page(), administrator_.get(), db_); }

void UninstallSequence::RemoveComponents() {
  setup::RemoveComponents(
      Page(), kUninstallComponents,
      {.source = folder_, .target = sysdir_, .windows = windir_, .account = "", .waits = &Helpers()});
}

void UninstallSequence::DeleteEntry() {
  Resume([&] { DeleteUninstallEntry(Helpers()); });
  Program().Page<UninstallCompletePage>().SetTexts("恭喜，软件卸载成功！",
                                                   "您已成功卸载" + ProductName(InstallEnd::kControl) + "。");
}

void UninstallSequence::CheckLeftovers() {
  std::vector<std::string> left;
  Err err;  // a look that fails counts as something left
  for (const auto& site : sites_) {
    if (SiteExists(err, site.number)) left.push_back("主控端站点 " + site.number);
    if (!site.account.empty() && SiteAccountExists(site.account))
      left.push_back("网站独立帐户 " + site.account);
  }
  if (WithSqlServer()) {
    IDispatch* c = administrator_.get();
    if (!db_.name.empty() && (!c || DatabaseListed(err, c, db_.name))) left.push_back("数据库 " + db_.name);
    if (!db_.login.empty() && (!c || LoginListed(err, c, db_.login)))
      left.push_back("数据库帐号 " + db_.login);
  }
  if (left.empty() && not_found_.empty()) return;
  std::string what;
  if (!left.empty()) what = NamedParts("未能删除：", left);
  if (!not_found_.empty()) what += (what.empty() ? "" : "；") + NamedParts("未能找到：", not_found_);
  Page().ListLine("卸载未完成，" + what + "...");
  // Still installed in part: the entry goes back, so that the uninstall can
  // be run again (Windows' list, Client's hand-over) once the cause is mended.
  Resume([&] { WriteUninstallEntry(Helpers(), InstallEnd::kControl, folder_); });
  Program().Page<UninstallCompletePage>().ShowFailure(what, folder_);
}

}  // namespace quorvale::uninstall
