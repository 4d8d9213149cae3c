/*
 * Checks when a gameplay view model runs its full refresh, its cheaper normalized one, or none.
 * Ticks and model events merely mark the view model; the work happens in the next Frame, which is
 * why the cases raise something, run a frame and then compare the recorded calls. The last case
 * builds a subscriber alone, without its guard service.
 */
#include "game/view_models/common/gameplay_refreshable_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/view_models/common/initialization.h"
#include "gameplay_refreshable_view_model_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using test::Calls;
using test::GameplayRefreshableViewModelTest;
using test::Guard;
using test::TickingViewModel;

TEST_F(GameplayRefreshableViewModelTest, OnlyTicksRunTheNormalizedRefreshAnyOtherReasonTheFullOne) {
  auto vm = EnabledTicking();
  // Two ticks before one frame give one refresh, not two.
  NormalizationTick();
  NormalizationTick();
  Frame();
  EXPECT_EQ(vm->calls, Calls{"RefreshOnNormalized"});

  vm->calls.clear();
  // A tick and a user change meet in the same frame: the full Refresh covers both, and
  // RefreshOnNormalized is not run beside it.
  NormalizationTick();
  RaiseUserChanged();
  Frame();
  EXPECT_EQ(vm->calls, Calls{"Refresh"});

  vm->calls.clear();
  Frame();
  EXPECT_TRUE(vm->calls.empty());
}

TEST_F(GameplayRefreshableViewModelTest, EnablingTwiceSubscribesOnceSoOneDisableEndsTheTicks) {
  auto vm = EnabledTicking(/*enableTwice=*/true);
  // Tick subscriptions are not counted: after two enables a single disable is enough to end them.
  vm->Subscriber.DisableOnNormalized();
  NormalizationTick();
  Frame();
  EXPECT_TRUE(vm->calls.empty());

  // Enabled again from outside a refresh, under a guard of its own.
  vm->Subscriber.EnableOnNormalized();
  NormalizationTick();
  Frame();
  EXPECT_EQ(vm->calls, Calls{"RefreshOnNormalized"});
}

TEST_F(GameplayRefreshableViewModelTest, ADisabledViewModelHearsNeitherTicksNorEvents) {
  auto vm = EnabledTicking();
  vm->Disable();
  NormalizationTick();
  RaiseUserChanged();
  Frame();
  EXPECT_TRUE(vm->calls.empty());
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0U);

  // A resubscription drops the ticks until the next Subscribe takes them again.
  vm->Enable();
  // This frame runs Subscribe, which takes the ticks again, and the first refresh; those calls are
  // cleared so that the tick's own one stands alone.
  Frame();
  vm->calls.clear();
  NormalizationTick();
  Frame();
  EXPECT_EQ(vm->calls, Calls{"RefreshOnNormalized"});
}

TEST_F(GameplayRefreshableViewModelTest, WithoutAPlayerTheFirstRefreshFailsAndIsLogged) {
  Edit([](CompositeModel& model) { model.SetUser(nullptr); });
  Frame();
  auto vm = std::make_shared<TickingViewModel>();
  vm->Enable();
  Frame();
  // Subscribe gets through without a user, but the refresh fails before it is noted. The error
  // ends in the log and does not leave Frame.
  EXPECT_EQ(vm->calls, Calls{"Subscribe"});
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Refresh error"));
}

TEST(GameplayRefreshableViewModelSubscriberTest, NeedsTheGameplayGuardService) {
  core::test::ScopedService<core::IGuardService<IGameplayModelReadonly>> none(nullptr);
  try {
    GameplayRefreshableViewModelSubscriber subscriber([](core::RefreshableMask) {});
    FAIL() << "constructed without the guard service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Couldn't find IGuardService<IGameplayModelReadonly> service.");
  }
}

}  // namespace
}  // namespace game
