#pragma once

// A signed-in player in its home sector, for the model tests: the player's model with its module
// wrappers over the data the local server keeps for a new player (the sector with its objects,
// storages and timed states, two forest locations, the map standing in the sector, a hero that is
// alive and not dying) and the static data set the local server serves. The data is as kept, an
// hour before the sign-in: a test brings it forward with the normalizer it runs. Model events go
// to `events`. A test fixture's base beside ::testing::Test.
//
//   class SectorTest : public ::testing::Test, protected game::test::PlayerWorld {};
//   TEST_F(SectorTest, X) { EXPECT_EQ(Sector().SceneObjects->size(), 20u); }

#include <cstdint>
#include <memory>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game::test {

// The sign-in of the player's world: milliseconds since 1970 on the 100 ms grid.
inline constexpr int64_t kPlayerWorldSignIn = 1'800'000'000'000;
inline constexpr int64_t kPlayerWorldUserId = 7;

struct PlayerWorld : ModulesUserBed {
  explicit PlayerWorld(int64_t signInMs = kPlayerWorldSignIn) {
    statics->Set(std::make_shared<StaticData>(
        *json::FromJsonStr<StaticData>(local_server::StaticDataText())));
    const local_server::PlayerState kept =
        local_server::NewPlayerState(kPlayerWorldUserId, signInMs);
    *data = *json::FromJsonStr<UserGameData>(json::ToJsonStr(kept));
    player = std::make_shared<ModulesUser>(model, data, kPlayerWorldUserId);
    model.player = player;
  }
  ~PlayerWorld() {
    if (player) player->Dispose();
    user->Dispose();
  }
  PlayerWorld(const PlayerWorld&) = delete;
  PlayerWorld& operator=(const PlayerWorld&) = delete;

  SpScenesWrapper& Scenes() const { return *player->Scenes(); }
  Scene& Sector() const { return *data->SceneData->SectorScene; }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ModulesUser> player;
};

}  // namespace game::test
