// The frames and edits of the gameplay view-model fixture (gameplay_view_model_test_app.h).
#include "support/view_models/gameplay_view_model_test_app.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/apps/game_loop.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "support/modules_user.h"

namespace game::test {

// The counter goes up before the loop runs, so code called during the pass already reads this
// frame's number; it starts at 0, which makes the first pass frame 1.
void GameplayViewModelTestApp::Frame() {
  ++frame;
  loop->Loop(1.0f / 60);
}

void GameplayViewModelTestApp::Edit(const std::function<void(CompositeModel&)>& edit) {
  // The cast picks the edit access to the whole CompositeModel. The guard is a local, so it is
  // held for the whole of `edit` and released on return or when `edit` throws; `edit` must not
  // keep the model reference beyond its call.
  core::Guard<CompositeModel> guard =
      static_cast<core::IGuardService<CompositeModel>&>(*models).Edit();
  edit(*guard.Model());
}

void GameplayViewModelTestApp::ConnectSegment() {
  Edit([](CompositeModel& model) {
    ClusterBlock block;
    block.Cluster.emplace();
    block.Cluster->Id = 1;
    block.Cluster->SegmentAddresses = {"seg0.test"};
    auto& state = model.Login().Auth().GetOrCreateState();
    // The block is stored before its id becomes current, and both use the same key 1, so the
    // current cluster id names a block that exists.
    state.ClusterIdToBlock.Set(1, block);
    state.CurrentClusterId = 1;
  });
}

void GameplayViewModelTestApp::SignIn() {
  Edit([](CompositeModel& model) {
    model.SetUser(std::make_shared<ModulesUser>(model, std::make_shared<UserGameData>()));
  });
}

void GameplayViewModelTestApp::SignIn(std::shared_ptr<UserGameData> data) {
  // Captured by reference so that the pointer can be moved out inside a lambda that is not
  // mutable. This holds because Edit calls the lambda once, before it returns, while the parameter
  // is still alive.
  Edit([&data](CompositeModel& model) {
    model.SetUser(std::make_shared<ModulesUser>(model, std::move(data)));
  });
}

// Needs a player in the model, so SignIn must come first. The event is only queued here; a frame
// has to follow for its handlers to run.
void GameplayViewModelTestApp::NormalizationTick() {
  Edit([](CompositeModel& model) { model.User().Normalization()->OnNormalized.Enqueue(); });
}

void GameplayViewModelTestApp::TickAfter(double seconds) {
  // The clock moves first, so handlers run by the frame below read the new time. Seconds become
  // whole ticks by truncation: 0.5 is half of TicksPerSecond, and a remainder smaller than one
  // tick is dropped.
  clock->SetUtcNow(clock->UtcNow() +
                   base::TimeSpan(static_cast<int64_t>(seconds * base::TimeSpan::TicksPerSecond)));
  NormalizationTick();
  Frame();
}

}  // namespace game::test
