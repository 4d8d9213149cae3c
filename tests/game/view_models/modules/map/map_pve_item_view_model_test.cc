// The world map's PvE tile markers: the cell written by the view, the lock and danger of the
// tile's fixed location, the reset countdown of a cleared location of the player's and the tap
// that opens the location popup.

#include "game/view_models/modules/map/map_pve_item_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

// Checks the map's PvE markers over a small tiled map placed in the static data. SetUpTiles builds
// the player's world, reads the hero's level from it and writes tiles and wizard data to match;
// Tile then makes a marker and types a cell into it as a view would. From that cell the marker
// works out its lock, danger, hero sign and reset countdown, and a click opens the location popup.
// SetUpTiles has to run before Tile, because the row of test cells is derived from the home
// sector.
constexpr int32_t kTileForestId = 41;  // the player's forest, moved to a cell of its own
constexpr int32_t kTileTower = 600;

class MapPveItemTest : public test::MapEventPopupTest {
 protected:
  // The player's world over a 16 by 16 tiled map of empty tiles but four fixed locations in a row
  // from the forest's cell: the forest's type 1, a Tower, nothing, and a type 2. The wizard
  // data makes type 1 dangerous for the hero's level and type 2 only below it.
  void SetUpTiles(const std::function<void(UserGameData&)>& adjust = {}) {
    SetUpWorld(1, {}, [&](UserGameData& player) {
      const int32_t sector = player.SceneData->SectorScene->Id;
      home = Vec2Int(player.MapData->ScenePositions[sector]->Position.get());
      // The row has to fit the 16 by 16 map that starts at 0, 0. Its last cell is home X + 7 and
      // home Y + 5, so home may be at most at X 8 and Y 10.
      row = Vec2Int(home.X() + 4, home.Y() + 5);
      // Moves the forest onto the first tile of the row, so that cell holds both a scene of the
      // player's and a fixed location.
      player.MapData->ScenePositions.Set(
          kTileForestId, UserScenePosition::Make(std::make_shared<Vec2IntRef>(row.X(), row.Y()),
                                                 UserScenePositionKind::Normal));
      if (adjust) adjust(player);
    });
    // The level is read in a scope of its own, so the read guard is released before the static
    // data is replaced.
    int32_t level = 0;
    {
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      level = guard.Model()->User().Hero()->Level();
    }
    // The changes are made on a copy, which Set hands over when it is complete, so the data in use
    // is not altered halfway.
    auto data = test::CopyStaticData(*statics->Data());
    auto tiles = std::make_shared<PveSceneTiledMap>();
    tiles->Size = std::make_shared<Vec2IntRef>(16, 16);
    tiles->Origin = std::make_shared<Vec2IntRef>(0, 0);
    for (int32_t i = 0; i < 256; ++i) tiles->Tiles.push_back(std::make_shared<PveTile>());
    const int32_t types[] = {1, kTileTower, 0, 2};
    for (int32_t i = 0; i < 4; ++i) {
      // A zero leaves the tile without a fixed location, which is the third case of the lock test.
      if (types[i] == 0) continue;
      auto fixed = std::make_shared<StaticPveTile>();
      fixed->SceneTypeId = static_cast<SceneTypeId>(types[i]);
      tiles->Tile(Vec2Int(row.X() + i, row.Y()))->StaticTile = fixed;
    }
    auto& rows = *data->UserScene->Scenes;
    // Type 2 is added only where the static data lacks it, so the list does not get the same id
    // twice.
    if (std::none_of(rows.begin(), rows.end(),
                     [](const auto& type) { return static_cast<int32_t>(type->Id) == 2; })) {
      rows.push_back(json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":2,"p":{}})"));
    }
    data->PveScene.emplace();
    data->PveScene->TiledMap = tiles;
    // Each entry pairs a level with the scene types that are dangerous below it. For a hero of
    // level 3 the text holds level 4 for type 1 and level 3 for type 2: 3 is below 4, so type 1 is
    // dangerous, but 3 is not below 3, so type 2 is not.
    data->Wizard = *json::FromJsonStr<StaticWizardData>(
        R"({"d":[{"l":)" + std::to_string(level + 1) + R"(,"s":[1]},{"l":)" +
        std::to_string(level) + R"(,"s":[2]}]})");
    statics->Set(data);
    Frame();
  }
  // A marker made by its tile's view, which writes the cell from the view side.
  std::shared_ptr<MapPveItemViewModel> Tile(Vec2Int cell) {
    auto marker = std::make_shared<MapPveItemViewModel>();
    marker->Enable();
    Frame();
    // Writes the property by its name from the view side, after the marker is enabled, so the cell
    // takes the same way in as on the real map.
    core::test::Type(*marker, "Position", cell);
    Frame();  // the input step takes the cell
    Frame();
    return marker;
  }

  // Both are set by SetUpTiles and are not meaningful before it has run.
  Vec2Int home;
  Vec2Int row;  // the forest's cell, first of the four fixed locations
};

TEST_F(MapPveItemTest, TheTilesFixedLocationTellsLockAndDangerForTheHerosLevel) {
  SetUpTiles([](UserGameData& player) {
    player.MapData->OutSceneState =
        std::make_shared<UserMapStateOutScene>(EntityId::User(test::kMapEventUserId), 41);
  });
  struct Case {
    const char* name;
    // Counts cells east of the row's first tile, since the row itself is known only after the
    // world is built.
    int32_t east;
    bool locked;
    bool dangerous;
    bool heroHere;
  };
  const Case cases[] = {
      {"the forest, dangerous below the next level", 0, false, true, true},
      {"a Tower", 1, true, false, false},
      {"no fixed location", 2, true, false, false},
      {"dangerous only below a level the hero reached", 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2Int cell(row.X() + c.east, row.Y());
    const auto marker = Tile(cell);
    EXPECT_EQ(marker->Position.Value(), cell);
    EXPECT_EQ(marker->IsLocked.Value(), c.locked);
    EXPECT_EQ(marker->IsDangerous.Value(), c.dangerous);
    EXPECT_EQ(marker->IsUserHere.Value(), c.heroHere);
    marker->Disable();
  }
}

TEST_F(MapPveItemTest, AClearedLocationCountsDownToItsResetPlusASecondUntilItVanishes) {
  SetUpTiles([this](UserGameData& player) {
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kTileForestId) {
        // The odd 400 ms shows how the text is rounded: with the added second 60.4 s are left,
        // which is cut to 60.
        scene->ActiveUntil = clock->UtcNow() + base::TimeSpan::FromMilliseconds(59400);
      }
    }
  });
  const auto marker = Tile(row);
  EXPECT_EQ(marker->ResetTimeString.Value(), "60s") << "59.4 s left shows 60.4 s";
  TickAfter(10);
  // 60.4 s less 10 s leaves 50.4 s, again cut to whole seconds.
  EXPECT_EQ(marker->ResetTimeString.Value(), "50s");

  Edit([](CompositeModel& model) {
    UserGameData& player = *model.User().Data();
    // The scene and its position go together, so the map is not left with a cell that points at a
    // scene the player no longer has.
    player.SceneData->PveScenes->RemoveAll(
        [](const auto& scene) { return scene->Id == kTileForestId; });
    player.MapData->ScenePositions.Remove(kTileForestId);
  });
  // The edit above changes the data without announcing it, so the marker is told to work out its
  // values again.
  marker->MarkAsDirty();
  Frame();
  EXPECT_EQ(marker->ResetTimeString.Value(), std::nullopt);
  // Two more ticks would let a countdown that was still running write its text again.
  TickAfter(1);
  TickAfter(1);
  EXPECT_EQ(marker->ResetTimeString.Value(), std::nullopt) << "no old countdown written back";
  marker->Disable();
}

TEST_F(MapPveItemTest, ATapOpensTheLocationPopupForTheCellOutsideTheMissingRectangle) {
  SetUpTiles();
  const auto marker = Tile(row);
  Edit([](CompositeModel& model) {
    // The second rectangle is the missing part of the map, and its edges belong to it: X 20 is
    // still inside and X 21 is the first cell outside.
    model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 1000, 1000),
                                  std::make_shared<MapRect>(10, 10, 20, 20));
  });
  Frame();
  // The click carries its own cell, which need not be the marker's. The popup is expected at the
  // clicked cell and not at the forest's.
  marker->Click(Vec2Int(20, 10));
  Frame();
  EXPECT_EQ(OpenOf<LocationPopupNavigation>(*popups), nullptr) << "a corner of the rectangle";
  marker->Click(Vec2Int(21, 10));
  Frame();
  const auto popup = OpenOf<LocationPopupNavigation>(*popups);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->LocationPosition, Vec2Int(21, 10));
  // None of the player's scenes lies at the clicked cell, so the popup carries a position without
  // a scene id.
  EXPECT_EQ(popup->SceneId, std::nullopt);
  marker->Disable();
}

}  // namespace
}  // namespace game
