// The end check's looks at the machine: each payload member where the steps
// left it, and the registrations the install's programs made.
#include "installed_parts.h"

#include <optional>

#include "late_bound.h"
#include "quorvale/core/text.h"
#include "quorvale/win32/ansi.h"
#include "quorvale/win32/kernel.h"

namespace quorvale::setup::detail {

namespace {

struct Found {
  bool folder;
  std::uint64_t size;
};

// What a listing finds at the path, hidden files included.
std::optional<Found> Look(const std::string& path) {
  const auto ansi = win32::ToAnsi(path);
  if (!ansi) return std::nullopt;
  win32::WIN32_FIND_DATAA data{};
  const win32::HANDLE find = win32::FindFirstFileA(ansi->c_str(), &data);
  if (find == win32::INVALID_HANDLE_VALUE) return std::nullopt;
  win32::FindClose(find);
  return Found{(data.dwFileAttributes & win32::FILE_ATTRIBUTE_DIRECTORY) != 0,
               (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

// Where the install leaves a member, as the list names it, and the size it
// has there (nothing: any).
struct Place {
  std::string path, name;
  std::optional<std::uint64_t> size;
};

// A path as the list names it: under the install folder without it.
std::string NameOf(const std::string& path, const std::string& folder) {
  const std::string prefix = folder + "\\";
  return path.size() > prefix.size() && SameText(path.substr(0, prefix.size()), prefix)
             ? path.substr(prefix.size())
             : path;
}

// Nothing for a member a step deleted on purpose.
std::optional<Place> PlaceOf(const PayloadMember& m, const InstallEssentials& e) {
  Place place{e.folder + "\\" + m.name, m.name, m.size};
  for (const auto& placed : e.components)
    for (const auto& entry : placed.variant->entries) {
      if (!SameText(entry.file, m.name)) continue;
      if (entry.placement == Placement::kDiscard) return std::nullopt;
      if (entry.placement != Placement::kMoveIfAbsent) continue;
      place.path = placed.target + "\\" + entry.file;
      // The target's own file was kept; the unpacked one went.
      for (const auto& kept : placed.kept)
        if (SameText(kept, entry.file)) place.size.reset();
    }
  for (const auto& c : e.changed) {
    if (!SameText(c.member, m.name)) continue;
    if (!c.now.empty()) place.path = c.now;
    place.size.reset();
  }
  place.name = NameOf(place.path, e.folder);
  return place;
}

// The same file, however each names it.
bool SameFile(const std::string& a, const std::string& b) {
  if (SameText(a, b)) return true;
  const std::string short_a = SystemHelpers::ShortPath(a);
  return !short_a.empty() && SameText(short_a, SystemHelpers::ShortPath(b));
}

// Whether the class of prog_id is served from file.
bool Registered(RegistryHelpers& registry, const char* prog_id, const std::string& file) {
  const auto root = win32::HKEY_CLASSES_ROOT;
  const std::string clsid = registry.ReadString(root, std::string(prog_id) + "\\CLSID", "", kReadBack);
  if (clsid.empty()) return false;
  return SameFile(registry.ReadString(root, "CLSID\\" + clsid + "\\InprocServer32", "", kReadBack), file);
}

// Whether a service of that name runs program, as WMI lists the services.
bool ServiceRuns(const std::string& name, const std::string& program) {
  Err err;  // a look that fails finds nothing
  LateBound wmi;
  std::vector<Variant> services;
  err.Resume([&] { wmi = LateBound::Bind("winmgmts:\\\\."); });
  err.Resume([&] {
    const Variant found = wmi.Call("ExecQuery", {"SELECT * FROM Win32_Service WHERE Name = '" + name + "'"});
    services = ForEachItem(DispatchOf(found));
  });
  bool runs = false;
  for (const auto& service : services)
    err.Resume([&] {
      std::string path = LateBound::Of(service).Get("PathName").TextForm().value_or("");
      if (path.size() > 1 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
      runs = runs || SameFile(path, program);
    });
  return runs;
}

}  // namespace

std::vector<std::string> MissingMembers(const InstallEssentials& e) {
  std::vector<std::string> missing;
  Err err;  // a look that fails finds nothing
  for (const auto& member : e.members) {
    const auto place = PlaceOf(member, e);
    if (!place) continue;
    std::optional<Found> found;
    err.Resume([&] { found = Look(place->path); });
    const bool whole = found && found->folder == member.folder &&
                       (member.folder || !place->size || found->size == *place->size);
    if (!whole) missing.push_back(place->name);
  }
  return missing;
}

std::vector<std::string> Unregistered(RegistryHelpers& registry, const InstallEssentials& e) {
  std::vector<std::string> failed;
  Err err;
  for (const auto& placed : e.components)
    for (const auto& entry : placed.variant->entries) {
      if (!entry.prog_id) continue;
      const std::string& folder = entry.placement == Placement::kStays ? placed.source : placed.target;
      const std::string file = folder + "\\" + entry.file;
      bool registered = false;
      err.Resume([&] { registered = Registered(registry, entry.prog_id, file); });
      if (!registered) failed.push_back(file + "注册");
    }
  if (e.service && !ServiceRuns(e.service, e.folder + "\\" + e.service_program))
    failed.push_back(std::string("系统服务") + e.service + "注册");
  return failed;
}

}  // namespace quorvale::setup::detail
