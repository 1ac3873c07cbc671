// Client's install where it cannot happen or does not happen whole, and
// where the unpacker is slow: the steps show as always, then a line of the
// install's own says what is missing or failed and Complete says the
// install failed; the folder permissions wait for the panel's Web and
// reach the files unpacked after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "damaged_member.h"
#include "full_drive.h"
#include "install_run.h"
#include "quorvale/com/class_registration.h"
#include "quorvale/core/text.h"
#include "quorvale/machine/clock.h"

namespace quorvale::client::testing {
namespace {

// What a folder the unpacker could not fill lacks: every member (the
// components in the system folder) and the record; Complete names six of
// them and their count.
const std::string kNothingUnpacked =
    "缺少：Web\\Index.asp、Web\\Login.asp、Web\\Host.asp、Web\\Inc\\Conn.asp、Web\\Data\\Quorvale.mdb、"
    "Web\\Images\\logo.gif、Data\\Quorvale.mdf、Data\\Quorvale.ldf、Uninstall.exe、说明.txt、"
    "C:\\WINDOWS\\system32\\DodIde.dll、C:\\WINDOWS\\system32\\Quorvale.dll、"
    "C:\\WINDOWS\\system32\\Jmail.dll、Web\\Inc、Web\\Data、Web\\Images、Web、Data、Uninstall.ini；"
    "未完成：C:\\WINDOWS\\system32\\Quorvale.dll注册";
const std::string kNothingUnpackedShown =
    "缺少：Web\\Index.asp、Web\\Login.asp、Web\\Host.asp、Web\\Inc\\Conn.asp、Web\\Data\\Quorvale.mdb、"
    "Web\\Images\\logo.gif等19项；未完成：C:\\WINDOWS\\system32\\Quorvale.dll注册";

constexpr const char* kDiskHint =
    "请检查安装目录所在磁盘的剩余空间、安装目录路径的长度以及磁盘能否写入，然后重新运行安装程序。";
constexpr const char* kStepHint =
    "请根据安装列表中的失败信息检查IIS、帐户、数据库和组件，然后重新运行安装程序。";

// The list with failure lines, each after the line it follows.
Lines With(Lines list, const std::vector<std::pair<std::string, std::string>>& failures) {
  for (const auto& [after, failure] : failures)
    list.insert(std::find(list.begin(), list.end(), after) + 1, failure);
  return list;
}

TEST(ClientInstallFailure, AnInstallThatDidNotHappenEndsOnTheFailureText) {
  std::string long_folder = "C:\\Quorvale";
  while (CharCount(long_folder) < 290) long_folder += "\\主控端的安装目录主控端的安装目录";
  long_folder += std::string(306 - CharCount(long_folder), 'q');
  ASSERT_EQ(CharCount(long_folder), 306u);
  std::unique_ptr<setup::testing::FullDrive> full;
  std::string skipped;
  struct Case {
    const char* name;
    // Before the install runs, its hooks set; false to skip.
    std::function<bool(InstallRun&)> set;
    Lines list = kAccessList;  // before the end check's line
    std::vector<int> widths = Widths(false);
    std::string what;        // after "安装失败，"
    std::string shown = {};  // Complete's words for it, when not the same
    std::string folder = kFolder;
  } cases[] = {
      {.name = "a folder too long for Windows paths",
       .set =
           [&](InstallRun& run) {
             run.Page<DirectoryPage>().Directory.SetText(long_folder);
             return true;
           },
       .what = kNothingUnpacked,
       .shown = kNothingUnpackedShown,
       .folder = long_folder},
      // The registry lies outside the drives: the entry is written, naming
      // files that are not there.
      {.name = "a full C: drive",
       .set =
           [&](InstallRun& run) {
             full = std::make_unique<setup::testing::FullDrive>(run.temp.Folder(), 'C');
             run.temp.machine().SetFreeSpace('C', 0);
             skipped = full->Why();
             return skipped.empty();
           },
       .what = kNothingUnpacked,
       .shown = kNothingUnpackedShown},
      // Damaged once both are written, before the unpacker starts.
      {.name = "the Access database damaged in the payload",
       .set =
           [](InstallRun& run) {
             run.at_width = [&run](int width) {
               if (width != 2700) return;
               EXPECT_TRUE(setup::testing::DamageMember(run.temp.Host(run.In("Quorvale.rar")),
                                                        "Web\\Data\\Quorvale.mdb"));
             };
             return true;
           },
       .what = "缺少：Web\\Data\\Quorvale.mdb"},
      // The system folder's own copy is kept and registered, but it is no
      // component: no class names it.
      {.name = "an older Quorvale.dll that is no component",
       .set =
           [](InstallRun& run) {
             run.temp.Write("C:\\WINDOWS\\system32\\Quorvale.dll", "an older Quorvale.dll");
             return true;
           },
       .what = "未完成：C:\\WINDOWS\\system32\\Quorvale.dll注册"},
      // No number left to draw: no account, no site; its start fails with it.
      {.name = "an IIS that answers every number",
       .set =
           [](InstallRun& run) {
             RegisterInprocClass(run.temp.machine().Registry(),
                                 {"IIS", "{5EE0A11D-1115-4E55-8A5E-000000000001}", EVERY_NUMBER_IIS, "", ""});
             return true;
           },
       .list = With(kAccessList, {{"正在建立主控端站点虚拟目录...", "主控端网站建立失败..."},
                                  {"正在启动主控端站点...", "主控端网站启动失败..."}}),
       .widths =
           [] {
             auto widths = Widths(false);
             std::erase(widths, 3100);
             return widths;
           }(),
       .what = "未完成：主控端网站建立"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.WalkToInstall({});
    ASSERT_EQ(run.driver.ShownForms(), std::vector<std::string>{"Install"});
    if (!c.set(run)) continue;
    run.RunInstall();

    Lines lines = c.list;
    lines.push_back("安装失败，" + c.what + "...");
    EXPECT_EQ(run.Progress().SetupList.Items(), lines);
    EXPECT_EQ(run.captions, Captions(kAccessList));
    EXPECT_EQ(run.widths, c.widths);
    auto& complete = run.Page<CompletePage>();
    ASSERT_EQ(run.driver.ShownForms(), std::vector<std::string>{"Complete"});
    EXPECT_EQ(complete.Label1.Caption(), "安装失败！");
    EXPECT_EQ(complete.Label2.Caption(), "Quorvale虚拟主机管理系统v3.0 主控端没有安装成功，" +
                                             (c.shown.empty() ? c.what : c.shown) + "。\r\n\r\n" +
                                             (c.what.starts_with("缺少") ? kDiskHint : kStepHint));
    EXPECT_FALSE(complete.ReadMe.Visible());
    const auto started = run.Started().size();
    run.driver.Click(complete.CompleteButton);
    EXPECT_TRUE(run.driver.Ended());
    EXPECT_EQ(run.Started().size(), started);  // no read-me
    EXPECT_EQ(run.program.EndedWith().outcome, setup::Outcome::kFailed);
    EXPECT_EQ(run.program.EndedWith().detail, "安装失败，" + c.what + "（安装目录 " + c.folder + "）");
    full.reset();  // before the machine goes
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// On the real clock with an unpacker slower than the steps before the
// folder permissions: they wait for Web, and the site account gets its
// rights on the files unpacked after the grant (Web\Data\Quorvale.mdb is
// not there yet when the site is made, just after Cacls started).
TEST(ClientInstallRealClock, CaclsWaitsForWebAndTheFilesUnpackedLaterInheritItsGrant) {
  InstallRun run;
  UseTestClock(false);
  SetUnpackerPause(std::chrono::milliseconds(200));
  run.WalkToInstall({});
  const std::string mdb = run.In("Web\\Data\\Quorvale.mdb");
  std::optional<bool> mdb_at_site;
  run.driver.Backend().WatchChanges([&](ui::Form& form) {
    if (form.Name() == "Install" && !mdb_at_site &&
        run.Progress().StateCaption.Caption() == "正在建立主控端站点...")
      mdb_at_site = run.temp.Exists(mdb);
  });
  run.driver.Advance(100);
  WaitForPrograms();
  run.driver.Backend().WatchChanges(nullptr);
  SetUnpackerPause(std::chrono::milliseconds(0));

  ASSERT_EQ(run.driver.ShownForms(), std::vector<std::string>{"Complete"});
  EXPECT_EQ(run.Page<CompletePage>().Label1.Caption(), "恭喜，您已经安装成功！");
  const std::string account = "IUSR_" + run.SiteNumber();
  ASSERT_NE(account, "IUSR_");
  std::vector<std::string> cacls;
  for (const auto& s : run.temp.machine().StartedPrograms())
    if (s.command_line.rfind("Cacls", 0) == 0 && s.command_line.find("\\Web ") != std::string::npos)
      cacls.push_back(s.command_line);
  EXPECT_EQ(cacls, std::vector<std::string>{"Cacls C:\\PROGRA~1\\Quorvale\\主控端\\Web /t /e /c /g " +
                                            account + ":F"});
  ASSERT_TRUE(mdb_at_site);
  EXPECT_FALSE(*mdb_at_site) << "the unpacker was not slower than the steps";
  std::set<std::string> granted;
  for (const auto& a : run.temp.machine().AccessList())
    if (a.principal == account && a.right == "F") granted.insert(a.path);
  for (const char* file : {"Web", "Web\\Index.asp", "Web\\Inc", "Web\\Inc\\Conn.asp", "Web\\Data",
                           "Web\\Data\\Quorvale.mdb", "Web\\Images\\logo.gif"})
    EXPECT_TRUE(granted.count(run.In(file))) << file;
  for (const auto& e : run.temp.machine().ProgramEvents())
    EXPECT_NE(e.program, "cacls.exe") << e.what << " " << e.detail;
}

}  // namespace
}  // namespace quorvale::client::testing
