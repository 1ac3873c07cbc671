// The control end's own web sites, found by where their home folder lies
// rather than by a record: what an install cut short (or an uninstall
// without its record) has to go by. A site belongs to the control end of a
// folder when its root's path lies inside that folder's Web, or when it is
// a panel site whose build stopped before its root ("HostSystem", running
// as "IUSR_" and its own number, no root yet). Nothing else counts: a site
// elsewhere stays another's.
#pragma once

#include <string>
#include <vector>

namespace quorvale::setup {

struct OwnSite {
  std::string number;
  // Its anonymous account when that is the site's own: there, named "IUSR_"
  // and the site's number, and no other site's anonymous user. "" else.
  std::string account;
};

// Whether path lies inside folder (or is it): backslashes run together,
// letters in any case.
bool LiesInside(const std::string& path, const std::string& folder);

// The control end's sites of the install folder. Raises when the sites
// cannot be listed.
std::vector<OwnSite> FindOwnSites(const std::string& folder);

}  // namespace quorvale::setup
