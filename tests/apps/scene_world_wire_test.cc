// The client's records read what the local server keeps and serves: the player's data with its
// home sector, and the static data set. The two sides are written apart, so a key one side
// misnames shows here.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace apps {
namespace {

constexpr int64_t kWireSignIn = 1'800'000'000'000;

TEST(SceneWorldWireTest, TheClientReadsTheKeptSectorAndWritesItBackAlike) {
  const local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  const std::string text = json::ToJsonStr(kept);
  const std::optional<game::UserGameData> data = json::FromJsonStr<game::UserGameData>(text);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->SceneData && data->SceneData->SectorScene);
  EXPECT_EQ(data->NormalizationTime.ToUnixTimeMilliseconds(), kept.NormalizationTime);
  const game::Scene& sector = *data->SceneData->SectorScene;
  EXPECT_EQ(sector.NextObjectId, 21);
  ASSERT_TRUE(sector.SceneObjects);
  EXPECT_EQ(sector.SceneObjects->size(), 20u);
  const auto& wall = (*sector.SceneObjects)[8];
  ASSERT_TRUE(wall->SaleableInfo && wall->SaleableInfo->UpgradeInfo);
  const auto& hog = (*sector.SceneObjects)[12];
  ASSERT_TRUE(hog->StateInfo->CurrentState->AttackEndState);
  ASSERT_TRUE(hog->StateInfo->NextState);
  EXPECT_TRUE(hog->StateInfo->NextState->State->NothingState);
  ASSERT_TRUE(data->SceneData->PveScenes);
  EXPECT_EQ(data->SceneData->PveScenes->Count(), 2);

  // Each side writes the scene section the same way.
  const std::string clientSide = json::ToJsonStr(*data->SceneData);
  EXPECT_EQ(clientSide, json::ToJsonStr(kept.Scenes));
}

TEST(SceneWorldWireTest, TheClientReadsTheServedTablesAndFindsEveryRowTheSectorNames) {
  std::optional<game::StaticData> tables =
      json::FromJsonStr<game::StaticData>(local_server::StaticDataText());
  ASSERT_TRUE(tables);
  tables->BuildCaches();
  ASSERT_TRUE(tables->UserScene);
  const game::StaticUserSceneData& scenes = *tables->UserScene;
  const local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  for (const auto& [id, object] : kept.Scenes.Sector.Objects) {
    EXPECT_TRUE(scenes.Object(static_cast<game::SceneObjectTypeId>(object.TypeId)))
        << object.TypeId;
  }
  for (int32_t type : {200007, 50031, 25001, 25002, 25003, 500002, 500005}) {
    EXPECT_TRUE(scenes.Object(static_cast<game::SceneObjectTypeId>(type))) << type;
  }
  for (int32_t type : {700, 1, 500, 501}) {
    EXPECT_TRUE(scenes.Scene(static_cast<game::SceneTypeId>(type))) << type;
  }
  EXPECT_TRUE(scenes.Group(static_cast<game::ScenesGroupTypeId>(500)));
  ASSERT_TRUE(scenes.LoadingTipPool("user-sector"));
  EXPECT_EQ(scenes.LoadingTipPool("user-sector")->Tips.size(), 2u);
  // The switch screen's tip of the map and of every served scene type's pool.
  for (const char* pool : {"global-map", "location-lvl-1", "dungeon"}) {
    ASSERT_TRUE(scenes.LoadingTipPool(pool)) << pool;
    EXPECT_FALSE(scenes.LoadingTipPool(pool)->Tips.empty()) << pool;
  }
  EXPECT_EQ(scenes.MaxInteractionDistance, 2);
  EXPECT_EQ(scenes.BedRefreshDuration.Ticks(), 8LL * 3600 * 10'000'000);
  EXPECT_EQ(scenes.BedUseTimeSeconds, 10);
  const auto wall = scenes.Object(static_cast<game::SceneObjectTypeId>(200006));
  ASSERT_TRUE(wall && wall->SaleableInfo && wall->SaleableInfo->UpgradeInfo);
  EXPECT_EQ(wall->SaleableInfo->UpgradeInfo->Duration.Ticks(), 1800LL * 10'000'000);
  ASSERT_TRUE(tables->PveScene);
}

}  // namespace
}  // namespace apps
