/*
 * Signs a new player into the gameplay model over published static data, then lets tests edit and
 * read it. SignInWorld comes first, since it creates the `player` that EditPlayer changes.
 */
#include "support/view_models/map_blocks_fixture.h"

#include "apps/local_server/player_state.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game::test {

MapBlocksFixture::MapBlocksFixture() = default;
MapBlocksFixture::~MapBlocksFixture() = default;

void MapBlocksFixture::SignInWorld(const std::function<void(StaticData&)>& adjust,
                                   const std::function<void(UserGameData&)>& adjustPlayer) {
  auto data = ServedStaticData();
  if (adjust) adjust(*data);
  statics->Set(data);
  // A millisecond is 10,000 ticks, so 20,000,000 ticks after the epoch become 2,000.
  const int64_t signInMs = (clock->UtcNow() - base::DateTime::UnixEpoch()).Ticks() / 10'000;
  // The local server's state passes through JSON to become the game's own type.
  player = std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(
      json::ToJsonStr(local_server::NewPlayerState(kUserId, signInMs))));
  if (adjustPlayer) adjustPlayer(*player);
  Edit([this](CompositeModel& model) {
    model.SetUser(std::make_shared<ModulesUser>(model, player, kUserId));
  });
  Frame();
}

// Changes the same object that was handed to ModulesUser at sign-in.
void MapBlocksFixture::EditPlayer(const std::function<void(UserGameData&)>& edit) {
  Edit([this, &edit](CompositeModel&) { edit(*player); });
  Frame();
}

core::Guard<IGameplayModelReadonly> MapBlocksFixture::Read() {
  return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
}

}  // namespace game::test
