#pragma once

// The client texts of a signed-in static data, read apart from the sign-in fixtures so that their
// test units need not compile the whole static data record.

#include <string>

namespace game {

struct StaticData;

namespace test {

// The client text table's entry of `key` in `data`; the table must be there.
std::string ClientText(const StaticData& data, const std::string& key);

}  // namespace test
}  // namespace game
