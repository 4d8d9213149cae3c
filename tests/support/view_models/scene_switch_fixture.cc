#include "support/view_models/scene_switch_fixture.h"

#include <chrono>
#include <cstdint>
#include <memory>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game::test {
namespace {

constexpr int64_t kSceneSwitchUserId = 7;

}  // namespace

SceneSwitchFixture::SceneSwitchFixture() {
  statics->Set(
      std::make_shared<StaticData>(*json::FromJsonStr<StaticData>(local_server::StaticDataText())));
}

SceneSwitchFixture::~SceneSwitchFixture() { serverSettings->Clear(); }

void SceneSwitchFixture::TearDown() {
  GameplayViewModelTestApp::TearDown();
  for (const auto& service : {forms, singleForms, popups}) service->Shutdown();
  scenes->Reset();
  bundles->Reset();
}

void SceneSwitchFixture::SignInWorld(const std::function<void(UserGameData&)>& adjust) {
  const int64_t signInMs = (clock->UtcNow() - base::DateTime::UnixEpoch()).Ticks() / 10'000;
  auto data = std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(
      json::ToJsonStr(local_server::NewPlayerState(kSceneSwitchUserId, signInMs))));
  if (adjust) adjust(*data);
  Edit([&data](CompositeModel& model) {
    model.SetUser(std::make_shared<ModulesUser>(model, data, kSceneSwitchUserId));
  });
  Frame();
}

void SceneSwitchFixture::AdvanceTimers(double seconds) {
  timers.Advance(std::chrono::duration_cast<base::Ticks>(std::chrono::duration<double>(seconds)));
  Frame();
}

}  // namespace game::test
