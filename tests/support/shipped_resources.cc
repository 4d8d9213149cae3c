/*
 * Returns the folder fixed at compile time by the GAMECLIENT_SHIPPED_RESOURCES_DIR macro.
 */
#include "support/shipped_resources.h"

namespace test_support {

std::filesystem::path ShippedResourcesDir() { return GAMECLIENT_SHIPPED_RESOURCES_DIR; }

}  // namespace test_support
