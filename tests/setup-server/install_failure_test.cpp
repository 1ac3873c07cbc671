// Whole runs on machines where the install cannot happen or does not
// happen whole: the steps show as always, then one line of the install's
// own says what is missing or failed, and Complete says the install failed
// instead of congratulating.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "damaged_member.h"
#include "full_drive.h"
#include "install_expected.h"
#include "install_run.h"
#include "quorvale/core/text.h"

namespace quorvale::server {
namespace {

using namespace testing;

constexpr const char* kFolder = "C:\\Program Files\\Quorvale\\被控端";

// 306 characters: more than a Windows path holds.
std::string TooLongFolder() {
  std::string folder = "C:\\Quorvale";
  while (CharCount(folder) + 30 <= 306)
    folder += "\\被控端的安装目录被控端的安装目录被控端的安装目录被控端的安装";
  folder += std::string(306 - CharCount(folder), 'q');
  return folder;
}

// What a folder the unpacker could not fill lacks: every member but those
// the steps delete without WinWebMail, the record, and the service, whose
// program is missing.
const std::string kNothingUnpacked =
    "缺少：C:\\WINDOWS\\system32\\MSCOMCTL.OCX、C:\\WINDOWS\\system32\\mswinsck.ocx、"
    "C:\\WINDOWS\\system32\\ntsvc.ocx、Service.exe、System.ini、C:\\WINDOWS\\system32\\TABCTL32.OCX、"
    "Uninstall.exe、说明.txt、Bin\\Ad.htm、Bin\\Rar.exe、Bin\\screnc.exe、Template\\404.htm、"
    "Template\\index.htm、Template\\Web.Config、Template\\Images\\logo.gif、Template\\Images\\banner.jpg、"
    "Template\\Images\\bg.gif、Template\\Images\\line.gif、Template\\Images\\dot.gif、"
    "Template\\Images\\arrow.gif、Template\\Images\\top.gif、Template\\Images\\bottom.gif、"
    "Template\\Images\\left.gif、Template\\Images\\right.gif、Template\\Images\\spacer.gif、Quorvale.exe、"
    "Template\\Images、Bin、Log、Template、Uninstall.ini；未完成：系统服务Quorvale注册";
// Complete names six of them and their count.
const std::string kNothingUnpackedShown =
    "缺少：C:\\WINDOWS\\system32\\MSCOMCTL.OCX、C:\\WINDOWS\\system32\\mswinsck.ocx、"
    "C:\\WINDOWS\\system32\\ntsvc.ocx、Service.exe、System.ini、C:\\WINDOWS\\system32\\TABCTL32.OCX等31项；"
    "未完成：系统服务Quorvale注册";

constexpr const char* kDiskHint =
    "请检查安装目录所在磁盘的剩余空间、安装目录路径的长度以及磁盘能否写入，然后重新运行安装程序。";
constexpr const char* kStepHint =
    "请根据安装列表中的失败信息检查IIS、帐户、数据库和组件，然后重新运行安装程序。";
constexpr const char* kEntry =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvales";

TEST(ServerInstallFailure, AnInstallThatDidNotHappenEndsOnTheFailureText) {
  REQUIRE_MARIADB();  // the walk passes the MySQL page
  const std::string long_folder = TooLongFolder();
  std::unique_ptr<setup::testing::FullDrive> full;
  std::string skipped;
  ASSERT_EQ(CharCount(long_folder), 306u);
  // Past the Directory page, which would refuse it; false when the machine
  // cannot be made so here.
  auto drive = [&](InstallRun& run) {
    full = std::make_unique<setup::testing::FullDrive>(run.temp.Folder(), 'C');
    run.temp.machine().SetFreeSpace('C', 0);
    if (full->Why().empty()) return true;
    skipped = full->Why();
    return false;
  };
  struct Case {
    const char* name;
    // Before the install runs (its hooks set); false to skip.
    std::function<bool(InstallRun&)> set;
    std::string what;        // after "安装失败，"
    std::string shown = {};  // Complete's words for it, when not the same
    std::string folder = kFolder;
  } cases[] = {
      {"a folder too long for Windows paths",
       [&](InstallRun& run) {
         run.program.Page<setup::DirectoryPage>().Directory.SetText(long_folder);
         return true;
       },
       kNothingUnpacked, kNothingUnpackedShown, long_folder},
      // The registry lies outside the drive: the entry is written, and
      // names files that are not there.
      {"a full C: drive", drive, kNothingUnpacked, kNothingUnpackedShown},
      // Damaged in the archive written out, before the unpacker reads it:
      // it is being written itself, the archive is whole.
      {"Bin\\Rar.exe damaged in the payload",
       [](InstallRun& run) {
         run.at_width = [&run](int width) {
           if (width != 2600) return;
           EXPECT_TRUE(setup::testing::DamageMember(run.temp.Host(std::string(kFolder) + "\\Quorvale.rar"),
                                                    "Bin\\Rar.exe"));
         };
         return true;
       },
       "缺少：Bin\\Rar.exe"},
      // An earlier install's entry, which the records step cannot write
      // over: the registry can no longer be written by then.
      {"an earlier entry the install cannot replace",
       [](InstallRun& run) {
         run.temp.machine().Registry().CreateKey(kEntry);
         run.temp.machine().Registry().SetValue(kEntry, "UninstallString",
                                                RegValue::Text("D:\\Old\\Uninstall.exe -delete"));
         run.at_caption = [&run](const std::string& caption) {
           if (caption == "正在配置反安装系统...")
             std::filesystem::create_directory(run.temp.Folder() / "registry.reg.tmp");
         };
         return true;
       },
       "缺少：反安装注册表项"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.WalkToInstall({});
    ASSERT_EQ(run.Active(), "Install");
    if (!c.set(run)) continue;
    run.RunSequence();
    std::filesystem::remove(run.temp.Folder() / "registry.reg.tmp");

    // Everything before the look as always, then the look's line.
    auto lines = ExpectedLines(false);
    lines.push_back("安装失败，" + c.what + "...");
    EXPECT_EQ(run.lines, lines);
    EXPECT_EQ(run.captions, ExpectedCaptions(false));
    EXPECT_EQ(run.Widths(), ExpectedWidths(false));

    auto& complete = run.program.Page<setup::CompletePage>();
    ASSERT_EQ(run.driver.ShownForms(), std::vector<std::string>{"Complete"});
    EXPECT_EQ(complete.Label1.Caption(), "安装失败！");
    EXPECT_EQ(complete.Label2.Caption(), "Quorvale虚拟主机管理系统v3.0 被控端没有安装成功，" +
                                             (c.shown.empty() ? c.what : c.shown) + "。\r\n\r\n" +
                                             (c.what.starts_with("缺少") ? kDiskHint : kStepHint));
    EXPECT_FALSE(complete.Run.Visible());
    EXPECT_FALSE(complete.ReadMe.Visible());
    const auto started = run.temp.machine().StartedPrograms().size();
    run.driver.Click(complete.CompleteButton);
    EXPECT_TRUE(run.driver.Ended());
    EXPECT_EQ(run.temp.machine().StartedPrograms().size(), started);  // neither the console nor the read-me
    EXPECT_EQ(run.program.EndedWith().outcome, setup::Outcome::kFailed);
    EXPECT_EQ(run.program.EndedWith().detail, "安装失败，" + c.what + "（安装目录 " + c.folder + "）");
    full.reset();  // before the machine goes
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The same install where everything went: no line of the look's, the
// success page, and the program ends completed.
TEST(ServerInstallFailure, AnInstallThatHappenedSaysNothingMore) {
  REQUIRE_MARIADB();  // the walk passes the MySQL page
  InstallRun run;
  run.Install({});
  EXPECT_EQ(run.lines, ExpectedLines(false));
  auto& complete = run.program.Page<setup::CompletePage>();
  EXPECT_EQ(complete.Label1.Caption(), "恭喜，您已经安装成功！");
  EXPECT_TRUE(complete.Run.Visible());
  run.driver.Click(complete.ExitButton);
  EXPECT_EQ(run.program.EndedWith().outcome, setup::Outcome::kCompleted);
  EXPECT_EQ(run.program.EndedWith().detail, "installed in C:\\Program Files\\Quorvale\\被控端");
}

}  // namespace
}  // namespace quorvale::server
