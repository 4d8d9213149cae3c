// The static-data section of the PvE locations: its read, the tiled world map's lookups and the PvE
// part of the scene types.

#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// A 10 x 8 map with its origin at tile (2, 3): each tile a fixed location whose scene type is
// the tile's index, but for index 5 (events only) and index 6 (empty).
std::string Map() {
  std::string tiles;
  for (int index = 0; index < 80; ++index) {
    // A comma goes before each tile but the first, since JSON allows none at the end of the array.
    if (!tiles.empty()) tiles += ",";
    if (index == 5) {
      tiles += R"({"v":{}})";
    } else if (index == 6) {
      tiles += "{}";
    } else {
      tiles += R"({"s":{"i":)" + std::to_string(index) + "}}";
    }
  }
  return R"({"p":{"m":{"Size":{"x":10,"y":8},"Origin":{"x":2,"y":3},"Tiles":[)" + tiles + "]}}}";
}

// The map with a scene section whose scene types are those of tiles 32 and 0 only.
std::string MapWithScenes() {
  // Dropping the last brace reopens the root object, so the sections added below become siblings
  // of "p"; their text ends with the brace that closes it again.
  std::string json = Map();
  json.pop_back();
  return json +
         R"(,"client_localization":{},"s":{"s":[],"v":[],"b":[],"t":[{"i":32,"p":{}},{"i":0}]}})";
}

SceneTypeId Type(int32_t id) { return static_cast<SceneTypeId>(id); }

// Each test gets a freshly parsed map, so one that shrinks or clears its map does not affect the
// others. The shared_ptr keeps the map alive once the StaticData it came from is gone.
class PveSceneTiledMapTest : public ::testing::Test {
 protected:
  PveSceneTiledMapTest() {
    auto data = json::FromJsonStr<StaticData>(Map());
    map = data->PveScene->TiledMap;
  }

  // Works only on fixed tiles, because it reads through StaticTile. Their scene type equals their
  // index, so the answer tells which tile was picked; indexes 5 and 6 have no StaticTile.
  int32_t IndexAt(int32_t x, int32_t y) const {
    return static_cast<int32_t>(map->Tile(x, y)->StaticTile->SceneTypeId);
  }

  std::shared_ptr<PveSceneTiledMap> map;
};

TEST_F(PveSceneTiledMapTest, ACellMapsToItsTileAcrossTheWrappedMap) {
  struct Case {
    int32_t x, y, index;
  };
  // The origin is added, each axis wraps to its size, and the index is row * 10 + column. (0, 0)
  // gives column 2, row 3, so 32. (-3, 0) gives column -1, which wraps to 9, so 39. (8, 5) gives
  // 10 and 8, which both wrap to 0.
  const Case cases[] = {{0, 0, 32}, {-3, 0, 39},  {8, 5, 0}, {18, -11, 0},
                        {7, 4, 79}, {-12, -3, 0}, {1, -3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(IndexAt(c.x, c.y), c.index);
    EXPECT_EQ(map->Tile(Vec2Int(c.x, c.y)), map->Tile(c.x, c.y));
    EXPECT_EQ(map->Tile(Vec2IntRef(c.x, c.y)), map->Tile(c.x, c.y));
  }
  // The extremes of a cell's coordinates wrap without overflowing.
  EXPECT_NO_THROW((void)map->Tile(2147483647, -2147483647 - 1));
}

TEST_F(PveSceneTiledMapTest, TheTileKindsFollowTheirParts) {
  const auto& events = map->Tile(3, -3);  // index 5
  EXPECT_TRUE(events->IsEvent());
  EXPECT_FALSE(events->IsStatic());
  const auto& empty = map->Tile(4, -3);  // index 6
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(map->Tile(0, 0)->IsStatic());
}

TEST_F(PveSceneTiledMapTest, TheNearestCellOfATargetIsFoundInSpiralOrderOrNone) {
  // The search begins with the starting cell itself, so a target under it is found at distance
  // zero.
  EXPECT_EQ(map->GetNearest(0, 0, {Type(32)}), Vec2Int(0, 0));
  // Index 33 is one cell to the right of (0, 0); index 22 one row up.
  EXPECT_EQ(map->GetNearest(0, 0, {Type(33)}), Vec2Int(1, 0));
  EXPECT_EQ(map->GetNearest(0, 0, {Type(22)}), Vec2Int(0, -1));
  // Neither an event tile nor an empty one is a target, and nothing matches an unknown type.
  EXPECT_EQ(map->GetNearest(0, 0, {Type(5), Type(6), Type(999)}), std::nullopt);
}

// The steps build on one another: first too few tiles, then a height of zero, then no size at all.
// Lookups are checked one by one, so with 30 tiles left index 0 still answers and only 32 throws.
TEST_F(PveSceneTiledMapTest, AMapWithoutASizeOrWithTooFewTilesFailsItsLookups) {
  map->Tiles.resize(30);
  EXPECT_EQ(IndexAt(8, 5), 0);
  EXPECT_THROW((void)map->Tile(0, 0), std::out_of_range);  // index 32 is past the end
  map->Size->Y = 0;
  // A height of zero must be refused before the row is wrapped, because a remainder by zero is
  // undefined behaviour.
  EXPECT_THROW((void)map->Tile(0, 0), base::InvalidOperationException);
  map->Size.reset();
  EXPECT_THROW((void)map->GetNearest(0, 0, {Type(1)}), base::InvalidOperationException);
}

// The lookup has two stages: the map gives the cell's scene type, then the scene section gives the
// row of that type. A gap in either stage gives null, but a section with no map throws.
TEST_F(PveSceneTiledMapTest, TheStaticSceneOfACellIsTheTypeRowOfItsFixedLocationOrNone) {
  auto service = std::make_shared<StaticDataService>();
  service->Set(test::ReadStaticData(MapWithScenes()));
  const StaticPveSceneData& section = *service->Data()->PveScene;

  const auto scene = section.GetStaticScene(*service, Vec2Int(0, 0));  // tile 32
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Id, Type(32));
  EXPECT_TRUE(scene->IsPve());
  // Cell (8, 5) wraps to tile 0. The result must be the same row the scene section returns for
  // type 0, not one made for this call.
  EXPECT_EQ(section.GetStaticScene(*service, Vec2IntRef(8, 5)),
            service->Data()->UserScene->Scene(Type(0)));
  // An event-only tile, an empty tile, and a fixed location whose type has no row.
  EXPECT_EQ(section.GetStaticScene(*service, Vec2Int(3, -3)), nullptr);
  EXPECT_EQ(section.GetStaticScene(*service, Vec2Int(4, -3)), nullptr);
  // Cell (1, 0) is tile 33, a proper fixed location, but the section has rows for types 32 and 0
  // only.
  EXPECT_EQ(section.GetStaticScene(*service, Vec2Int(1, 0)), nullptr);

  StaticPveSceneData noMap;
  EXPECT_THROW((void)noMap.GetStaticScene(*service, Vec2Int(0, 0)),
               base::InvalidOperationException);
}

// A PvE scene type with every part under its key, in wire order.
constexpr const char* kPveType =
    R"({"i":902,"p":{"r":{"l":[{"t":50001}],"i":[{"t":7,"b":1},{"t":8,"b":0}]},)"
    R"("f":1,"w":2,"e":3,"o":4,"l":5,"h":1.5,"v":{"r":[{"g":{"t":2}},{"a":{"t":2592000000000}},)"
    R"({"f":{}},{"c":{"i":[50001,50002]}},{"n":{}},{"w":{"s":864000000000}},{}],"c":1}},)"
    R"("n":{"c":"key"}})";

TEST(PveSceneTypeInfoTest, EveryPartReadsAndWritesBackUnderItsKey) {
  const auto type = json::FromJsonStr<SceneType>(kPveType);
  ASSERT_TRUE(type);
  // The whole text must come back unchanged, including the last rule, an empty object, which has
  // to keep its place in the list.
  EXPECT_EQ(json::ToJsonStr(*type), kPveType);
  const PveSceneTypeInfo& info = *type->PveInfo;
  EXPECT_EQ(info.ActiveHours, 1.5);
  EXPECT_TRUE(info.Requirements->InventoryItems->at(0).IsConsumable);
  ASSERT_TRUE(info.EventInfo && info.EventInfo->Requirements);
  EXPECT_TRUE(info.EventInfo->Manual);
  const auto& rules = *info.EventInfo->Requirements;
  // Each rule fills one field and leaves the others unset; the seventh is empty, so code that
  // walks the rules must cope with one that sets nothing.
  ASSERT_EQ(rules.size(), 7u);
  EXPECT_EQ(rules[0].GivenTimes->MaxGivenTimes, 2);
  // Times are in ticks of 100 nanoseconds: 2592000000000 is 259200 seconds, or 3 days. The
  // cooldown of 864000000000 below is 1 day.
  EXPECT_EQ(rules[1].UserAbsent->ForTime, base::TimeSpan::FromDays(3));
  EXPECT_TRUE(rules[2].FirstMoveOut);
  EXPECT_EQ(rules[3].ObjectsBuilt->Objects->size(), 2u);
  EXPECT_TRUE(rules[4].NoActiveEvents);
  EXPECT_EQ(rules[5].CooldownElapsed->Time, base::TimeSpan::FromDays(1));
}

TEST(PveSceneTypeInfoTest, ATypeIsPveWithItsPveInfoAndAnEventWithItsEventInfoToo) {
  struct Case {
    const char* json;
    bool pve, event;
  };
  // Presence alone decides, not content: an empty "p" makes the type PvE and an empty "v" inside
  // it makes it an event as well.
  const Case cases[] = {
      {R"({"i":1})", false, false},
      {R"({"i":1,"p":{}})", true, false},
      {R"({"i":1,"p":{"v":{}}})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto type = json::FromJsonStr<SceneType>(c.json);
    EXPECT_EQ(type->IsPve(), c.pve);
    EXPECT_EQ(type->IsEvent(), c.event);
  }
}

TEST(PveSceneTypeInfoTest, EachRateTypeGivesItsFixedRateAndAnyOtherValueFails) {
  // PveInfo is copied out because the scene type it is read from is gone at the end of this
  // statement.
  const auto info = json::FromJsonStr<SceneType>(kPveType)->PveInfo;
  // The five rates in kPveType are all different, 1 to 5, so two cases swapped in GetRate would
  // show up here.
  const std::pair<SceneRateType, int32_t> cases[] = {{SceneRateType::Difficulty, 1},
                                                     {SceneRateType::Wood, 2},
                                                     {SceneRateType::Stone, 3},
                                                     {SceneRateType::Ore, 4},
                                                     {SceneRateType::Loot, 5}};
  for (const auto& [rateType, rate] : cases) EXPECT_EQ(info->GetRate(rateType), rate);
  // Written as try and catch because the message is checked too: it is the bare word "type".
  // Returning normally is recorded as a failure.
  try {
    (void)info->GetRate(static_cast<SceneRateType>(5));
    ADD_FAILURE() << "no failure";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "type");
  }
}

// Object 50001 and items 7 and 8 sit in separate lists. The type of the argument picks the list,
// so 7 asked for as an object and 50001 asked for as an item are both not required.
TEST(PveSceneTypeInfoTest, RequiresLooksForTheTypeInItsOwnListOnly) {
  const auto info = json::FromJsonStr<SceneType>(kPveType)->PveInfo;
  EXPECT_TRUE(info->Requires(static_cast<SceneObjectTypeId>(50001)));
  EXPECT_FALSE(info->Requires(static_cast<SceneObjectTypeId>(7)));
  EXPECT_TRUE(info->Requires(static_cast<InventoryItemTypeId>(8))) << "not consumable, required";
  EXPECT_FALSE(info->Requires(static_cast<InventoryItemTypeId>(50001)));

  // Missing requirements mean that nothing is required, not an error. The same holds below for a
  // Requirements object that has been made but not filled.
  PveSceneTypeInfo bare;
  EXPECT_FALSE(bare.Requires(static_cast<SceneObjectTypeId>(50001)));
  bare.Requirements = std::make_shared<PveSceneRequirements>();
  EXPECT_FALSE(bare.Requires(static_cast<InventoryItemTypeId>(8)));
}

}  // namespace
}  // namespace game
