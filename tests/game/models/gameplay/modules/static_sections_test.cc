// The static-data sections of the scenes, hero, inventory, map, effects, transports and skills.

#include <gtest/gtest.h>

#include <string>

#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game {
namespace {

TEST(StaticSectionsTest, TheSectionsAreReadUnderTheirKeysAndCachedWhenPresent) {
  auto read = json::FromJsonStr<StaticData>(
      R"({"s":{"s":[],"t":[],"v":[],"b":[]},"h":{},"i":{"x":1},"m":{},"ef":{},"tr":{"t":[]},)"
      R"("sk":{}})");
  ASSERT_TRUE(read);
  const struct {
    const char* key;
    bool present;
  } sections[] = {{"s", read->UserScene.has_value()}, {"h", read->UserHero.has_value()},
                  {"i", read->Inventory.has_value()}, {"m", read->Map.has_value()},
                  {"ef", read->Effects.has_value()},  {"tr", read->Transport.has_value()},
                  {"sk", read->Skills.has_value()}};
  for (const auto& section : sections) EXPECT_TRUE(section.present) << section.key;
  read->BuildCaches();

  // Absent sections stay absent and are not written.
  StaticData none;
  none.BuildCaches();
  const std::string text = json::ToJsonStr(none);
  for (const auto& section : sections) {
    EXPECT_EQ(text.find("\"" + std::string(section.key) + "\":"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace game
