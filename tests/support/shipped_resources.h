#pragma once

// The client's shipped resources folder in the source tree (src/apps/headless_client/resources),
// which the build copies beside the program: the language files and configuration assets that
// assembled tests start with.

#include <filesystem>

namespace test_support {

std::filesystem::path ShippedResourcesDir();

}  // namespace test_support
