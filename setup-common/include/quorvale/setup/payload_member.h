// A member of a payload archive as the build packed it. payload_gen writes
// each end's members, in archive order, into a header of the build
// (quorvale/payload/server_members.h, control_members.h), so the install's
// end check knows the sizes of the archive it carries.
#pragma once

#include <cstdint>

namespace quorvale::setup {

struct PayloadMember {
  const char* name;    // as the archive names it (UTF-8, "\" between folders)
  std::uint64_t size;  // bytes; 0 for a folder
  bool folder;
};

}  // namespace quorvale::setup
