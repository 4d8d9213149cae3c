#pragma once

// The gameplay refreshable view models' fixture (gameplay_refreshable_view_model_*_test.cc): a
// signed-in player, the alliance selector cleared after each test, and a view model that follows
// the normalization ticks and the player's change.

#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/composite_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game::test {

using Calls = std::vector<std::string>;
using Guard = core::GuardRef<IGameplayModelReadonly>;

// Follows the normalization ticks (once, or twice when `enableTwice`) and the player's change.
class TickingViewModel final : public RootGameplayRefreshableViewModel {
 public:
  VIEW_MODEL(TickingViewModel, RootGameplayRefreshableViewModel)

  Calls calls;
  bool enableTwice = false;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber, Guard guard) override {
    calls.emplace_back("Subscribe");
    subscriber.EnableOnNormalized(guard);
    if (enableTwice) subscriber.EnableOnNormalized();
    subscriber.Enable(guard.Model()->UserWrapperChanged);
  }
  void Refresh(Guard) override { calls.emplace_back("Refresh"); }
  void RefreshOnNormalized(Guard) override { calls.emplace_back("RefreshOnNormalized"); }
  void OnReady() override {
    calls.emplace_back("OnReady");
    RootGameplayRefreshableViewModel::OnReady();
  }
};

class GameplayRefreshableViewModelTest : public GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    SignIn();
    Frame();
  }
  void TearDown() override {
    Initialization<ISpAllianceWrapperReadonly>::ClearSelector();
    GameplayViewModelTestApp::TearDown();
  }

  std::shared_ptr<TickingViewModel> EnabledTicking(bool enableTwice = false) {
    auto vm = std::make_shared<TickingViewModel>();
    vm->enableTwice = enableTwice;
    vm->Enable();
    Frame();
    EXPECT_EQ(vm->calls, (Calls{"Subscribe", "Refresh", "OnReady"}));
    vm->calls.clear();
    return vm;
  }

  void RaiseUserChanged() {
    Edit([](CompositeModel& model) { model.UserWrapperChanged.Enqueue(); });
  }
};

}  // namespace game::test
