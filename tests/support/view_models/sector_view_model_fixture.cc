/*
 * Builds a signed-in player world in two stages: the constructor fills the registry slots, then
 * SetUp aligns the clock and the normalizer, loads the static data and signs the player in.
 * SignInInPveScene repeats the sign-in with fresh data placed in a scene. Read and SectorObject
 * look at the resulting model under a read guard.
 */
#include "support/view_models/sector_view_model_fixture.h"

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_gameplay_model.h"
#include "support/player_world.h"
#include "support/served_static_data.h"

namespace game::test {

// Members initialize in declaration order, so each service exists before the slot that takes it.
// IAutoRefresh is pulled here, so the base class must have registered it by then.
SectorViewModelFixture::SectorViewModelFixture()
    : statics(std::make_shared<StaticDataService>()),
      staticsSlot(statics),
      serverSettings(ServerSettingsService::Create()),
      serverSettingsSlot(serverSettings),
      userCommandsSlot(
          std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())) {}

SectorViewModelFixture::~SectorViewModelFixture() = default;

void SectorViewModelFixture::SetUp() {
  GameplayViewModelTestApp::SetUp();
  // The world's own time, so that actions are stamped at or after the player's normalization.
  const auto signIn =
      base::DateTime::FromUnixTimeMilliseconds(kPlayerWorldSignIn, base::DateTimeKind::Utc);
  clock->Set(signIn);
  // The reference cast throws std::bad_cast when the registered normalizer is not the recording
  // one.
  dynamic_cast<RecordingNormalizer&>(*core::PullRequired<INormalizer>()).normalizedTo = signIn;
  statics->Set(ServedStaticData());
  SignIn(NewPlayerWorldData());
  Frame();
}

int32_t SectorViewModelFixture::SignInInPveScene() {
  auto data = NewPlayerWorldData();
  const auto& pve = *data->SceneData->PveScenes;
  // Needs at least one PvE scene, as begin() of an empty collection must not be dereferenced.
  const int32_t sceneId = (*pve.begin())->Id;
  data->MapData->InSceneState = std::make_shared<UserMapStateInScene>(
      EntityId::User(kPlayerWorldUserId), sceneId,
      base::DateTime::FromUnixTimeMilliseconds(kPlayerWorldSignIn, base::DateTimeKind::Utc));
  SignIn(data);
  Frame();
  return sceneId;
}

core::Guard<IGameplayModelReadonly> SectorViewModelFixture::Read() {
  // The guard lasts as long as the returned object; Shown, for one, drops it before Enable and
  // Frame.
  return core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
}

std::shared_ptr<SceneObject> SectorViewModelFixture::SectorObject(
    const std::function<bool(const SceneObject&)>& select) {
  // Held through the search and the calls to `select`, then released on return. The shared pointer
  // keeps the object alive but not guarded.
  const auto guard = Read();
  return guard.Model()->User().Scenes()->Sector()->Object(select);
}

}  // namespace game::test
