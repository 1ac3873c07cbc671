// The uninstall on an installed control end and on what is left of one:
// the list lines and bar widths of each case, and what the machine holds
// afterwards.
#include <gtest/gtest.h>

#include "panel_machine.h"
#include "quorvale/com/create_object.h"

namespace quorvale::uninstall {
namespace {

using testing::Join;
using testing::Lines;
using testing::Panel;
using testing::PanelMachine;

const Lines kComponentsAndEntry = {"正在卸载组件...", "正在更新注册表..."};
const std::vector<int> kComponentWidths = {3000, 3500, 4000, 4500, 5000, 5500, 6000, 6765};
// Everything of a SQL Server control end found and removed.
const Lines kWholeList =
    Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除网站独立帐户...",
                        "正在删除主控端站点...", "正在准备删除数据库...", "正在结束访问数据库的进程...",
                        "正在删除数据库...", "正在删除数据库帐号..."},
                       kComponentsAndEntry});
const std::vector<int> kWholeWidths =
    Join<int>({{15, 100, 200, 300, 500, 1000, 1200, 1500, 1800, 2000, 2500}, kComponentWidths});

void StopSqlServer(PanelMachine& m) { testing::StopSqlServer(m.temp); }
void RemoveRecord(PanelMachine& m) { std::filesystem::remove(m.temp.Host(m.In("Uninstall.ini"))); }

struct Case {
  const char* name;
  Panel panel;
  std::function<void(PanelMachine&)> arrange;
  Lines list;
  std::vector<int> widths;
  // What is left afterwards of what the install made.
  bool site_left, account_left, database_left;
  bool uninstalled = true;  // else Complete shows the failure and the folder stays
};

const Case kCases[] = {
    {"SQL Server", {}, nullptr, kWholeList, kWholeWidths, false, false, false},
    {"without a record: found where they lie",
     {},
     RemoveRecord,
     kWholeList,
     kWholeWidths,
     false,
     false,
     false},
    {"without a record, Conn.asp not edited yet: the login as the setup made it",
     {},
     [](PanelMachine& m) {
       RemoveRecord(m);
       m.temp.Write(m.In("Web\\Inc\\Conn.asp"), testing::kShippedSettings);
     },
     kWholeList,
     kWholeWidths,
     false,
     false,
     false},
    {"without a record, the account another site's too",
     {},
     [](PanelMachine& m) {  // a site outside the install folder runs as the panel's account
       RemoveRecord(m);
       Metabase(m.temp.machine()).Update([&](std::vector<MetabaseKey>& keys) {
         keys.push_back({"/LM/W3SVC/77", "IIsWebServer", {{"AnonymousUserName", m.site.account}}});
         keys.push_back(
             {"/LM/W3SVC/77/ROOT", "IIsWebVirtualDir", {{"Path", "C:\\Program Files\\Quorvale\\Web"}}});
         return true;
       });
     },
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除主控端站点...",
                         "正在准备删除数据库...", "正在结束访问数据库的进程...", "正在删除数据库...",
                         "正在删除数据库帐号..."},
                        kComponentsAndEntry}),
     Join<int>({{15, 100, 200, 300, 1000, 1200, 1500, 1800, 2000, 2500}, kComponentWidths}),
     false,
     true,
     false},
    {"without a record, no server reachable",
     {},
     [](PanelMachine& m) {
       RemoveRecord(m);
       StopSqlServer(m);
     },
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除网站独立帐户...",
                         "正在删除主控端站点..."},
                        kComponentsAndEntry,
                        {"卸载未完成，未能找到：数据库（无法连接SQL Server）..."}}),
     Join<int>({{15, 100, 200, 300, 500, 1000, 2500}, kComponentWidths}),
     false,
     false,
     true,
     false},
    {"a site already gone",
     {},
     [](PanelMachine& m) {
       Err err;
       setup::DeleteWebSite(err, m.site.number);
     },
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在准备删除数据库...",
                         "正在结束访问数据库的进程...", "正在删除数据库...", "正在删除数据库帐号..."},
                        kComponentsAndEntry}),
     Join<int>({{15, 100, 200, 300, 1200, 1500, 1800, 2000, 2500}, kComponentWidths}),
     false,
     true,
     false},
    {"an Access record",
     {.sql_server = false},
     nullptr,
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除网站独立帐户...",
                         "正在删除主控端站点..."},
                        kComponentsAndEntry}),
     Join<int>({{15, 100, 200, 300, 500, 1000, 2500}, kComponentWidths}),
     false,
     false,
     false},
    {"no server reachable",
     {},
     StopSqlServer,
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除网站独立帐户...",
                         "正在删除主控端站点...", "正在准备删除数据库..."},
                        kComponentsAndEntry,
                        {"卸载未完成，未能删除：数据库 Panel、数据库帐号 PanelUser..."}}),
     Join<int>({{15, 100, 200, 300, 500, 1000, 1200, 1500, 1800, 2500}, kComponentWidths}),
     false,
     false,
     true,
     false},
    {"a login already gone",
     {},
     [](PanelMachine& m) {
       sqlserver::UpdateCatalogue(m.temp.machine(), [](sqlserver::Catalogue& c) {
         std::erase_if(c.logins, [](const sqlserver::Login& l) { return l.name == "PanelUser"; });
         return true;
       });
     },
     Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...", "正在删除网站独立帐户...",
                         "正在删除主控端站点...", "正在准备删除数据库...", "正在结束访问数据库的进程...",
                         "正在删除数据库...", "正在删除数据库帐号...", "数据库帐号删除失败..."},
                        kComponentsAndEntry}),
     Join<int>({{15, 100, 200, 300, 500, 1000, 1200, 1500, 1800, 2000, 2500}, kComponentWidths}),
     false,
     false,
     false},
    {"a record without a site number",
     {},
     [](PanelMachine& m) {
       setup::ControlEndHelpers ini;
       ini.INIFileName = m.In("Uninstall.ini");
       ini.DelIniKey("Uninstall", "SiteNum");
     },
     kWholeList,
     kWholeWidths,
     false,
     false,
     false},
};

TEST(Uninstall, RemovesWhatTheRecordNamesThenTheComponentsAndTheEntry) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PanelMachine m;
    m.Install(c.panel);
    if (c.arrange) c.arrange(m);
    const auto sites = m.Sites();
    m.Run("-delete");

    EXPECT_EQ(m.List(), c.list);
    EXPECT_EQ(m.widths, c.widths);
    EXPECT_EQ(m.driver.ShownForms(), Lines{"Complete"});
    EXPECT_EQ(m.running().StateCaption.Caption(), "正在更新注册表...");
    EXPECT_EQ(m.complete().Label1.Caption(), c.uninstalled ? "恭喜，软件卸载成功！" : "卸载失败！");
    // No site but the control end's goes.
    for (const auto& number : sites) EXPECT_TRUE(number == m.site.number || m.SiteThere(number)) << number;
    EXPECT_EQ(m.SiteThere(m.site.number), c.site_left);
    EXPECT_EQ(m.Account(m.site.account).has_value(), c.account_left);
    auto catalogue = m.Catalogue();
    EXPECT_EQ(catalogue.FindDatabase("Panel") != nullptr, c.database_left);
    EXPECT_EQ(catalogue.FindLogin("PanelUser") != nullptr, c.database_left);
    // Always: the components go, the web service runs, the install folder
    // waits for Delete.bat.
    EXPECT_EQ(
        m.StartedSinceInstall(),
        (Lines{
            "C:\\WINDOWS\\MICROS~1.NET\\FRAMEW~1\\V11~1.432\\RegAsm.exe C:\\WINDOWS\\system32\\DodIde.dll /u",
            "regsvr32 C:\\WINDOWS\\system32\\Quorvale.dll /u /s",
            "regsvr32 C:\\WINDOWS\\system32\\jmail.dll /u /s"}));
    for (const char* f : {"DodIde.dll", "Quorvale.dll", "Jmail.dll"})
      EXPECT_FALSE(m.temp.Exists(m.Sys(f))) << f;
    EXPECT_NE(m.EntryThere(), c.uninstalled);  // back while anything is left
    const auto w3svc = m.temp.machine().FindService("W3SVC");
    ASSERT_TRUE(w3svc);
    EXPECT_EQ(w3svc->state, "running");
    EXPECT_TRUE(m.temp.Exists(m.In("Web\\Inc\\Conn.asp")));
    // Leaving: no batch removes the folder while something is left.
    m.driver.Click(m.complete().CompleteButton);
    EXPECT_EQ(m.program->EndedWith().outcome,
              c.uninstalled ? setup::Outcome::kCompleted : setup::Outcome::kFailed);
    EXPECT_EQ(m.BatchesStarted().size(), c.uninstalled ? 1u : 0u);
  }
}

// Connections of other programs to the panel database are ended before
// the drop, which then succeeds; the login goes after it.
TEST(Uninstall, EndsTheProcessesOfTheDatabaseBeforeTheDrop) {
  PanelMachine m;
  m.Install();
  std::vector<ComPtr<IDispatch>> panel_pages;
  for (int i = 0; i < 2; ++i) {
    panel_pages.push_back(CreateObject("ADODB.Connection"));
    CallMethod(panel_pages.back().get(), "Open",
               {Variant("driver={SQL server};server=(local);uid=PanelUser;pwd=panel-pw;database=Panel")});
  }
  ASSERT_EQ(m.Catalogue().processes.size(), 2u);
  m.Run("-delete");

  EXPECT_EQ(m.List(),
            Join<std::string>({{"正在准备卸载主控端程序...", "正在准备删除主控端站点...",
                                "正在删除网站独立帐户...", "正在删除主控端站点...", "正在准备删除数据库...",
                                "正在结束访问数据库的进程...", "正在删除数据库...", "正在删除数据库帐号..."},
                               kComponentsAndEntry}));
  auto catalogue = m.Catalogue();
  EXPECT_FALSE(catalogue.FindDatabase("Panel"));
  EXPECT_FALSE(catalogue.FindLogin("PanelUser"));
  for (auto& page : panel_pages) {
    Err err;
    EXPECT_FALSE(
        err.Resume([&] { CallMethod(page.get(), "Execute", {Variant("select * from sysdatabases")}); }));
  }
}

// What stops the uninstall before anything changes: a record that is there
// but cannot be read, and a damaged state file of the machine.
TEST(Uninstall, StopsOnlyForWhatCannotBeRead) {
  struct StopCase {
    const char* name;
    std::function<std::string(PanelMachine&)> arrange;  // the message expected
    ui::MsgIcon icon;
  } cases[] = {
      {"a record that cannot be read",
       [](PanelMachine& m) {
         m.temp.Write(m.In("Uninstall.ini"), "[Uninstall]\r\nSiteNum=\xFF\r\n");
         return std::string("主控端配置文件参数调用失败，无法进行卸载操作！");
       },
       ui::MsgIcon::Question},
      {"a damaged services file",
       [](PanelMachine& m) {
         const auto services = m.temp.Folder() / "services.txt";
         std::filesystem::resize_file(services, 5);
         return "machine file " + services.string() + ": ";
       },
       ui::MsgIcon::Critical},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelMachine m;
    m.Install();
    const std::string message = c.arrange(m);
    m.Run("-delete");

    ASSERT_EQ(m.driver.Messages().size(), 2u);
    const auto& box = m.driver.Messages()[1].request;
    EXPECT_EQ(box.prompt.substr(0, message.size()), message);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.title, "卸载");
    EXPECT_TRUE(m.driver.Ended());
    EXPECT_EQ(m.StartedSinceInstall(), Lines{});
    EXPECT_TRUE(m.SiteThere(m.site.number));
    EXPECT_TRUE(m.EntryThere());
    EXPECT_TRUE(m.temp.Exists(m.Sys("Quorvale.dll")));
  }
}

}  // namespace
}  // namespace quorvale::uninstall
