#pragma once

// A copy of the static data for a test to change. The copy constructs every part of the record,
// code that each such test would compile again: it is compiled once, in static_data_copy.cc.

#include <memory>

namespace game {

struct StaticData;

namespace test {

std::shared_ptr<StaticData> CopyStaticData(const StaticData& data);

}  // namespace test
}  // namespace game
