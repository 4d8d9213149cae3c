#include "support/player_world.h"

#include <memory>
#include <string_view>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

std::shared_ptr<UserGameData> NewPlayerWorldData(int64_t signInMs) {
  const local_server::PlayerState kept = local_server::NewPlayerState(kPlayerWorldUserId, signInMs);
  return std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(json::ToJsonStr(kept)));
}

PlayerWorld::PlayerWorld(int64_t signInMs) : PlayerWorld(local_server::StaticDataText()) {
  *data = *NewPlayerWorldData(signInMs);
  Rebuild();
}

PlayerWorld::~PlayerWorld() {
  if (player) player->Dispose();
  user->Dispose();
}

void PlayerWorld::Rebuild() {
  if (player) player->Dispose();
  player = std::make_shared<ModulesUser>(model, data, kPlayerWorldUserId);
  model.player = player;
}

PlayerWorld::PlayerWorld(std::string_view staticsJson) {
  statics->Set(test::ReadStaticData(staticsJson));
}

}  // namespace game::test
