// The map wrapper over a player with scenes, groups and horses: leaving a location for the map,
// the location rates of a cell and the furniture half of the second leaving rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transports_bed.h"
#include "game/models/gameplay/static_data.h"
#include "support/error_text.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// The helpers read through the wrappers, while the tests change the raw record in SignIn and check
// both sides.
class MapMoveOutTest : public ::testing::Test, protected test::TransportsBed {
 protected:
  SpMapWrapper& Map() { return *user->Map(); }
  SpScenesWrapper& Scenes() { return *user->Scenes(); }
  SpSceneWrapper& Scene(int32_t id) { return Scenes().Required(EntityId::User(7), id); }

  // Inside the scene with the hero's object, both horses standing there, mounted on horse 1 and
  // sneaking, with a target chosen.
  void Inside(int32_t sceneId) {
    // The hero's object is added only to a scene found among PveScenes, such as 10 or 11. For the
    // sector, which is not in that list, the state would be set without an object.
    SignIn([sceneId](UserGameData& d) {
      d.MapData->OutSceneState = nullptr;
      d.MapData->InSceneState =
          std::make_shared<UserMapStateInScene>(EntityId::User(7), sceneId, test::kTransportsNow);
      for (const auto& horse : *d.TransportData->Transports) horse->AtSceneState->SceneId = sceneId;
      d.TransportData->MountedTransportId = 1;
      d.HeroData->IsSneaking = true;
      auto player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
          R"({"i":40,"t":1,"p":{"p":{"x":1,"y":1}},"x":{"i":7}})");
      for (const auto& scene : *d.SceneData->PveScenes) {
        if (scene->Id != sceneId) continue;
        if (!scene->SceneObjects) scene->SceneObjects.emplace();
        scene->SceneObjects->Set(40, player);
      }
    });
    // Goes through the wrapper of the loaded model, so it has to follow SignIn. The target is the
    // only object placed above, the hero's own.
    Scenes().SetAttackTargetId(40);
  }
};

// Scene 10 belongs to a group whose entrance is scene 9, so both the hero and the horses come out
// at 9, not at the scene they left. Mount, sneaking, target and the hero's object all end with the
// visit.
TEST_F(MapMoveOutTest, LeavingAGroupsSceneComesOutAtItsEntranceWithTheHorses) {
  Inside(10);
  // Makes sure the object is there beforehand, so that its absence after the exit means it was
  // removed.
  ASSERT_NE(Scene(10).Player(), nullptr);
  // Events still pending from the setup are delivered before the call under test.
  events->Deliver();
  Map().MoveOut(Scene(10));

  ASSERT_TRUE(Map().IsOutScene());
  EXPECT_EQ(Map().OutSceneState()->SceneId, 9);
  EXPECT_EQ(Map().OutSceneState()->SceneOwner, EntityId::User(7));
  EXPECT_EQ(Map().OutSceneState()->PlayerPlace, nullptr);
  EXPECT_TRUE(Horse(0).IsLocatedAt(EntityId::User(7), 9));
  EXPECT_TRUE(Horse(1).IsLocatedAt(EntityId::User(7), 9));
  EXPECT_FALSE(Transports().IsMounted());
  EXPECT_FALSE(user->Hero()->IsSneaking());
  EXPECT_EQ(Scene(10).Player(), nullptr);
  EXPECT_FALSE(Scenes().AttackTargetId().has_value());
  const auto recorded = events->Recorded();
  // The target event may come anywhere in the record, but the map's own change has to be the last
  // one.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                      "ScenesWrapper.OnTargetsChanged(IGameplayModelReadonly)"),
            recorded.end());
  EXPECT_EQ(recorded.back(), "MapWrapper.OnChanged(IGameplayModelReadonly)");
}

// The player starts with effects of types 7 and 5. The scene type lists 7, so leaving removes that
// one, and 5, which the scene did not give, stays.
TEST_F(MapMoveOutTest, LeavingTakesTheScenesEffectsOffThePlayer) {
  // The forest type holds VisibilityReduce.
  std::string tables = test::kTransportsStatic;
  const std::string forest = R"({"i":800,"p":{"f":3,"w":2}})";
  // The search text must match the shared table exactly; if it is not found, replace throws and
  // the test stops here.
  tables.replace(tables.find(forest), forest.size(),
                 R"({"i":800,"p":{"f":3,"w":2},"e":{"a":[{"i":7,"p":2}]}})");
  staticData->Set(test::ReadStaticData(tables));
  Inside(11);
  // Set after Inside, so that signing in there cannot replace the effects.
  data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
      R"({"n":3,"e":[{"i":1,"p":7,"s":)" + test::TransportsMs(-60) + R"(},{"i":2,"p":5,"s":)" +
      test::TransportsMs(-60) + "}]}");

  Map().MoveOut(Scene(11));
  ASSERT_TRUE(data->EffectData->All.has_value());
  ASSERT_EQ(data->EffectData->All->size(), 1u);
  EXPECT_EQ(data->EffectData->All->front()->TypeId, EffectTypeId::RepairIncrease);
}

// With no group the exit is the location itself. The second call is given the same valid scene and
// still fails, because the player is no longer inside any.
TEST_F(MapMoveOutTest, LeavingALocationWithoutGroupComesOutAtItAndOutsideAnySceneFails) {
  Inside(11);
  Map().MoveOut(Scene(11));
  EXPECT_EQ(Map().OutSceneState()->SceneId, 11);
  EXPECT_TRUE(Horse(0).IsLocatedAt(EntityId::User(7), 11));
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Map().MoveOut(Scene(11)); }),
            "Current scene was not found.");
}

// A scene at the cell decides the rate first. Cell (120, 100) has none, so the values come from
// its tile's type, 3 and 2 for the two rates, and (121, 100) has neither scene nor tile, which is
// an error and not a zero rate.
TEST_F(MapMoveOutTest, TheRateOfACellComesFromTheSceneThereOrFromItsTile) {
  EXPECT_EQ(Map().GetRate(Vec2IntRef(100, 100), SceneRateType::Difficulty), 2);  // the sector
  EXPECT_EQ(Map().GetRate(Vec2IntRef(120, 100), SceneRateType::Difficulty), 3);  // a forest tile
  EXPECT_EQ(Map().GetRate(Vec2IntRef(120, 100), SceneRateType::Wood), 2);
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { Map().GetRate(Vec2IntRef(121, 100), SceneRateType::Wood); }),
            "Scene type at (121; 100) was not found.");
}

// With the rule switched on and building 77 required, the player cannot leave at first. Furniture
// items 62 and 61 each satisfy the rule on their own, without the building standing in the scene.
TEST_F(MapMoveOutTest, UnderTheSecondRuleTheSectorsFurnitureMayHoldTheRequiredBuilding) {
  MapSettings second;
  second.NewRequirementsToLeaveSectorEnabled = true;
  settings->Put(std::make_shared<MapSettings>(second));
  auto statics = test::ReadStaticData(test::kTransportsStatic);
  statics->Map->RequiredBuildingToLeaveSector = static_cast<SceneObjectTypeId>(77);
  staticData->Set(statics);
  // Signs in directly instead of through Inside, as the rule needs only the current scene and no
  // hero object or horses.
  SignIn([](UserGameData& d) {
    d.MapData->OutSceneState = nullptr;
    d.MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kTransportsNow);
  });
  EXPECT_FALSE(Map().CanMoveOut());

  auto furniture = Scene(1).Inventory()->Furniture();
  ASSERT_NE(furniture, nullptr);
  for (const int32_t item : {62, 61}) {
    SCOPED_TRACE(item);
    auto piece = std::make_shared<InventoryItem>();
    piece->TypeId = static_cast<InventoryItemTypeId>(item);
    auto undo = furniture->Add(piece, 0);
    EXPECT_TRUE(Map().CanMoveOut());  // the building's item, or a higher level of it
    // Taking the piece out again lets the next item be tested alone, and shows that the answer
    // follows the current furniture.
    undo->Undo(model);
    EXPECT_FALSE(Map().CanMoveOut());
  }
}

}  // namespace
}  // namespace game
