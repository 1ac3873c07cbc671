// Client killed at a point of its install (a process of its own that ends
// there; what it started runs on, as on Windows), then installed again,
// after Uninstall -delete where the kill left an uninstall entry.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "install_run.h"
#include "quorvale/core/text.h"
#include "quorvale/machine/clock.h"
#include "quorvale/sqlserver/catalogue.h"
#include "require.h"
#include "uninstall_run.h"

namespace quorvale::uninstall {
namespace {

using client::testing::Choices;
using client::testing::InstallRun;

// Ends at the first turn of the loop that finds the bar at width.
void InstallKilledAt(InstallRun& run, const Choices& choices, int width) {
  run.WalkToInstall(choices);
  WaitForPrograms();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::function<void()> watch = [&] {
      if (run.Progress().Loading.Width() == width) {
        WaitForPrograms();
        ::_exit(0);
      }
      run.driver.Backend().Post(watch);
    };
    watch();
    run.driver.Advance(100);
    ::_exit(1);  // the install never got there
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not killed at " << width;
}

// How many web sites are bound to the host name on port 80.
int SitesBoundTo(Machine& m, const std::string& host) {
  int sites = 0;
  for (const auto& k : Metabase(m).Load().value_or(std::vector<MetabaseKey>{}))
    sites += k.key_type == "IIsWebServer" && k.Find("ServerBindings") &&
             SameText(*k.Find("ServerBindings"), ":80:" + host);
  return sites;
}

// A minute later, on the machine in folder, replacing what was left: its
// site, and its database with its login.
void InstallAgain(const std::filesystem::path& folder, const Choices& choices, bool replaces_site,
                  bool replaces_database = false) {
  ClockSleep(60'000);
  InstallRun again(false, folder);
  again.InstallWith(choices);
  auto list = choices.sql_server ? client::testing::SqlList() : client::testing::kAccessList;
  if (replaces_site) list.insert(list.begin() + 4, "正在删除遗留的主控端站点...");
  if (replaces_database) list.insert(list.begin() + 2, "正在删除遗留的主控端数据库...");
  EXPECT_EQ(again.Progress().SetupList.Items(), list);
  again.driver.Click(again.Page<setup::CompletePage>().ExitButton);
  EXPECT_EQ(again.program.EndedWith().outcome, setup::Outcome::kCompleted);
  EXPECT_EQ(SitesBoundTo(again.temp.machine(), choices.domain), 1);
  if (!choices.sql_server) return;
  // The database and login made anew, and no other.
  sqlserver::Catalogue catalogue =
      quorvale::testing::Require(sqlserver::LoadCatalogue(again.temp.machine()), "the catalogue");
  EXPECT_EQ(catalogue.databases.size(), 5u);
  EXPECT_EQ(catalogue.logins.size(), 2u);
  EXPECT_TRUE(catalogue.FindLogin(choices.login));
}

struct KillPoint {
  const char* name;
  int width;
  bool sql_server;
  bool site_made;
  bool entry_written;
  bool database_attached = false;
  const char* database = "Panel";
};

const KillPoint kKillPoints[] = {
    {"its folder made", 200, false, false, false},
    {"its unpacker started", 2800, false, false, false},
    {"its site's account made", 3100, false, false, false},
    {"its site made, without a root yet", 3500, false, true, false},
    {"its site started", 3700, true, true, false},
    {"its components registered", 5700, false, true, false},
    {"its database attached", 4500, true, true, false, true},
    {"its settings written", 5900, true, true, false, true},
    // Its files are the ones the unpacker writes again.
    {"its database attached under the shipped name", 5900, true, true, false, true, "Quorvale"},
    {"its uninstall entry written, not its record", 6750, true, true, true},
};

TEST(KilledInstall, IsClearedAndInstalledAgain) {
  for (const auto& p : kKillPoints) {
    SCOPED_TRACE(p.name);
    const Choices choices{.sql_server = p.sql_server, .database = p.database, .login = "PanelUser"};
    InstallRun first(p.sql_server);
    InstallKilledAt(first, choices, p.width);
    if (HasFatalFailure()) return;
    if (!p.entry_written) {
      InstallAgain(first.temp.Folder(), choices, p.site_made, p.database_attached);
      continue;
    }
    testing::UninstallRun uninstall({}, first.temp.Folder());
    uninstall.driver.Answer(ui::MsgResult::OK);
    uninstall.Start("-delete");
    uninstall.driver.Advance(100);
    uninstall.driver.Click(uninstall.complete().CompleteButton);
    EXPECT_EQ(uninstall.program->EndedWith().outcome, setup::Outcome::kCompleted);
    WaitForPrograms();  // Delete.bat
    EXPECT_EQ(SitesBoundTo(uninstall.temp.machine(), choices.domain), 0);
    InstallAgain(uninstall.temp.Folder(), choices, false);
  }
}

}  // namespace
}  // namespace quorvale::uninstall
