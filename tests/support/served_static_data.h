#pragma once

// The static data the local server serves, parsed anew at each call, so a test may change it, and
// the static data of a test's own JSON. The whole record's reader compiles in this source only.

#include <memory>
#include <string_view>

namespace game {
struct StaticData;
}  // namespace game

namespace game::test {

std::shared_ptr<StaticData> ServedStaticData();

// The static data read from `json`, which must be readable.
std::shared_ptr<StaticData> ReadStaticData(std::string_view json);

}  // namespace game::test
