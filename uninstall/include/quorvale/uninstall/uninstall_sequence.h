// The uninstall, run on Running's first tick when Welcome's Delete is on:
// what Uninstall.ini names (the panel site with its account, the panel
// database with its login) is removed, then the three components with the
// web service stopped around them, then the uninstall registry entry.
// Without a whole record (an install killed before it wrote one) the site,
// its account, the database and its login are found where they lie: the
// site by its home folder in the install folder, the database by its files
// in Data, the login as the setup made it or as Conn.asp names it. Nothing stops it; when it leaves
// any of those behind, or cannot look for one, the list and Complete say
// what, and the install folder stays. Otherwise the folder goes with
// Delete.bat once the program ends.
#pragma once

#include <string>
#include <vector>

#include "quorvale/com/unknown.h"
#include "quorvale/setup/own_sites.h"
#include "quorvale/setup/panel_database.h"
#include "quorvale/setup/sequence.h"
#include "quorvale/uninstall/running_page.h"

namespace quorvale::uninstall {

class UninstallSequence : public setup::Sequence<UninstallSequence> {
 public:
  using Sequence::Sequence;
  static constexpr const char* kFinalText = "正在更新注册表...";
  // The steps in the order they run.
  static const std::vector<Step>& Steps();

 private:
  // The program's folder, the Windows and system folders, whether a
  // record is there; the machine's own files must read.
  void TakeFolders();
  // The record's values; a record that is there must read.
  void ReadRecord();
  // Without a whole record: the sites of the install folder. Shows
  // nothing itself.
  void LookForSites();
  // Whether the recorded site is there.
  void FindSite();
  void RemoveAccount();
  void RemoveSite();
  // Without a whole record: the database with its files in Data and its
  // own login (FindOwnDatabase), on the administrator's connection or
  // "(local)". Shows nothing itself.
  void LookForDatabase();
  // The administrator, or "(local)".
  void ConnectAdministrator();
  // Its processes ended, the database and the login dropped.
  void RemoveDatabase();
  void RemoveComponents();
  void DeleteEntry();
  // What is still there of what it meant to remove, and what it could not
  // look for: a line of its own and Complete's failure, else nothing.
  void CheckLeftovers();
  void Skip() {}

  bool WithoutWholeRecord() const { return !whole_record_; }
  bool WithSiteNumber() const { return !site_number_.empty(); }
  bool WithoutSiteNumber() const { return site_number_.empty(); }
  bool SitePresent() const { return !sites_.empty(); }
  bool AccountToRemove() const;
  bool WithSqlServer() const;
  bool Connected() const { return static_cast<bool>(administrator_); }
  bool NotConnected() const { return !administrator_; }
  RunningPage& Helpers() const { return Program().Page<RunningPage>(); }

  std::string folder_, windir_, sysdir_;
  bool record_present_ = false;
  // The record names all the uninstall removes (an install that wrote it to
  // its end, or a repair).
  bool whole_record_ = false;
  std::string kind_, site_number_, user_;
  setup::ServerLogin admin_;  // S, U, W
  setup::PanelDatabase db_;   // dbName, loginName
  // The sites there to remove, each with its account ("" to leave it).
  std::vector<setup::OwnSite> sites_;
  // Without a whole record: a database or login was found.
  bool database_found_ = false;
  ComPtr<IDispatch> administrator_;
  // What could not be looked for, as the closing list names it.
  std::vector<std::string> not_found_;
};

}  // namespace quorvale::uninstall
