// What the end check looks at on the machine, as it names what it does not
// find (install_check.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvale/setup/install_check.h"

namespace quorvale::setup::detail {

// Long enough for any value an install writes (the install folder may be
// longer than Windows paths allow).
inline constexpr std::int32_t kReadBack = 4096;

// The members not where the steps left them, or not whole there.
std::vector<std::string> MissingMembers(const InstallEssentials& essentials);

// The components whose class does not name their file, then the service
// when no service of its name runs its program: as they are named failed.
std::vector<std::string> Unregistered(RegistryHelpers& registry, const InstallEssentials& essentials);

}  // namespace quorvale::setup::detail
