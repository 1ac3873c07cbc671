#include "quorvale/setup/own_sites.h"

#include "quorvale/com/create_object.h"
#include "quorvale/core/text.h"
#include "quorvale/setup/site_recipe.h"

namespace quorvale::setup {

namespace {

constexpr const char* kSites = "IIS://localhost/w3svc";

// Lower case, "/" as "\", runs of "\" as one, none at the end.
std::string Normal(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += LowerChar(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// What the look reads of one web site; a value that cannot be read is "".
struct SiteView {
  std::string number, comment, anonymous, root;
  bool has_root = false;
};

std::string TextOf(const Variant& v) { return v.TextForm().value_or(""); }

SiteView ViewOf(IDispatch* site) {
  SiteView view;
  Err err;
  err.Resume([&] { view.number = TextOf(GetProperty(site, "Name")); });
  err.Resume([&] { view.comment = TextOf(GetProperty(site, "ServerComment")); });
  err.Resume([&] { view.anonymous = TextOf(GetProperty(site, "AnonymousUserName")); });
  view.has_root = err.Resume([&] {
    view.root =
        TextOf(GetProperty(GetObject(std::string(kSites) + "/" + view.number + "/ROOT").get(), "path"));
  });
  return view;
}

bool IsOwn(const SiteView& site, const std::string& web) {
  if (site.has_root) return LiesInside(site.root, web);
  // A panel site whose build stopped between the site and its root.
  return site.comment == "HostSystem" && SameText(site.anonymous, SiteAccountOf(site.number));
}

}  // namespace

bool LiesInside(const std::string& path, const std::string& folder) {
  const std::string p = Normal(path), f = Normal(folder);
  if (f.empty() || p.compare(0, f.size(), f) != 0) return false;
  return p.size() == f.size() || p[f.size()] == '\\';
}

std::vector<OwnSite> FindOwnSites(const std::string& folder) {
  std::vector<SiteView> sites;
  for (const Variant& child : ForEachItem(GetObject(kSites).get())) {
    Err err;
    IDispatch* site = nullptr;
    std::string kind;
    // Only web sites; a child that cannot be read is no site.
    err.Resume([&] {
      site = DispatchOf(child);
      kind = TextOf(GetProperty(site, "Class"));
    });
    if (kind == "IIsWebServer") sites.push_back(ViewOf(site));
  }
  std::vector<OwnSite> own;
  for (const SiteView& site : sites) {
    if (!IsOwn(site, folder + "\\Web")) continue;
    bool shared = false;
    for (const SiteView& other : sites)
      shared |= other.number != site.number && SameText(other.anonymous, site.anonymous);
    const bool own_account =
        SameText(site.anonymous, SiteAccountOf(site.number)) && !shared && SiteAccountExists(site.anonymous);
    own.push_back({site.number, own_account ? site.anonymous : ""});
  }
  return own;
}

}  // namespace quorvale::setup
