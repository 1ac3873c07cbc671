// A member of a payload archive damaged in the archive an install writes
// out, before the unpacker reads it: the first byte of its data changed in
// place, so its checksum fails. False while the archive does not hold the
// member's header and first byte yet (it may still be being written).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvale::setup::testing {

inline bool DamageMember(const std::filesystem::path& archive, const std::string& ascii_name) {
  std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The name stands 32 bytes into its file header (type 0x74, its size at
  // 5), which the data follows.
  for (auto name = bytes.find(ascii_name); name != std::string::npos;
       name = bytes.find(ascii_name, name + 1)) {
    if (name < 32 || at(name - 30) != 0x74) continue;
    const std::size_t data = name - 32 + (at(name - 27) | at(name - 26) << 8);
    if (data >= bytes.size()) return false;
    file.clear();
    file.seekp(static_cast<std::streamoff>(data));
    return static_cast<bool>(file.put(static_cast<char>(bytes[data] ^ 0x5A)).flush());
  }
  return false;
}

}  // namespace quorvale::setup::testing
