#include "support/view_models/scene_switch_fixture.h"

#include <chrono>
#include <memory>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/static_data.h"
#include "support/served_static_data.h"

namespace game::test {

SceneSwitchFixture::SceneSwitchFixture() { statics->Set(ServedStaticData()); }

SceneSwitchFixture::~SceneSwitchFixture() { serverSettings->Clear(); }

void SceneSwitchFixture::TearDown() {
  GameplayViewModelTestApp::TearDown();
  for (const auto& service : {forms, singleForms, popups}) service->Shutdown();
  scenes->Reset();
  bundles->Reset();
}

void SceneSwitchFixture::AdvanceTimers(double seconds) {
  timers.Advance(std::chrono::duration_cast<base::Ticks>(std::chrono::duration<double>(seconds)));
  Frame();
}

}  // namespace game::test
