// What SQL Server holds of the control end of an install folder, found
// without a record: the database by its data file, the login by what the
// setup's statements make of it or by the panel's settings.
#include <algorithm>
#include <optional>
#include <vector>

#include "quorvale/core/text.h"
#include "quorvale/setup/ado_calls.h"
#include "quorvale/setup/connection_settings.h"
#include "quorvale/setup/install_records.h"
#include "quorvale/setup/own_sites.h"
#include "quorvale/setup/panel_database.h"
#include "quorvale/setup/sql_statements.h"

namespace quorvale::setup {

namespace {

using Row = std::vector<std::string>;

// The fields of every row the query gives, as text ("" for NULL); nothing
// when it cannot run or a row cannot be read.
std::optional<std::vector<Row>> Rows(IDispatch* c, const std::string& query,
                                     std::initializer_list<const char*> fields) {
  Err err;
  Variant rs;
  if (!detail::Execute(err, c, query, &rs)) return std::nullopt;
  std::vector<Row> rows;
  while (!detail::AtEnd(err, rs)) {
    Row row;
    for (const char* f : fields) row.push_back(detail::FieldValue(err, rs, f).TextForm().value_or(""));
    if (err || !detail::MoveNext(err, rs)) return std::nullopt;
    rows.push_back(std::move(row));
  }
  if (err) return std::nullopt;
  return rows;
}

// The login the panel's settings name when they say SQL Server, else "";
// settings that cannot be read name none.
std::string SettingsLogin(const std::string& folder) {
  ConnectionSettings settings;
  Err err;
  err.Resume([&] { settings = ReadConnectionSettings(ReadSettingsFile(folder)); });
  return IsSqlServerType(settings.type) ? settings.login : "";
}

}  // namespace

PanelDatabase FindOwnDatabase(IDispatch* administrator, const std::string& folder) {
  PanelDatabase own;
  const auto databases = Rows(administrator, DatabasesQuery(), {"name", "dbid", "filename"});
  if (!databases) return own;
  std::string own_dbid;
  for (const Row& d : *databases)
    if (LiesInside(d[2], folder + "\\Data")) {
      own.name = d[0];
      own_dbid = d[1];
      break;
    }
  // Each login's users outside the own database; a database whose users
  // cannot be read could hold any of them, so then no login is the own one.
  std::vector<std::string> own_users, other_users;
  for (const Row& d : *databases) {
    const auto users = Rows(administrator, DatabaseUsersQuery(d[0]), {"sid"});
    if (!users) return own;
    for (const Row& u : *users) (d[1] == own_dbid ? own_users : other_users).push_back(u[0]);
  }
  const auto logins = Rows(administrator, LoginsQuery(), {"name", "sid", "dbid"});
  if (!logins) return own;
  auto in = [](const std::vector<std::string>& sids, const std::string& sid) {
    return std::find(sids.begin(), sids.end(), sid) != sids.end();
  };
  // What the setup makes: a user of the database only, which it opens by default.
  for (const Row& l : *logins)
    if (!own_dbid.empty() && l[2] == own_dbid && in(own_users, l[1]) && !in(other_users, l[1])) {
      own.login = l[0];
      return own;
    }
  const std::string named = SettingsLogin(folder);
  for (const Row& l : *logins)
    if (!named.empty() && SameText(l[0], named) && !in(other_users, l[1])) own.login = l[0];
  return own;
}

}  // namespace quorvale::setup
