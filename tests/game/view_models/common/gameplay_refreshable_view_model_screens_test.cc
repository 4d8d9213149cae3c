// Gameplay refreshable screens and windows: a screen that resubscribes when the alliance appears,
// the selector an initialization needs, and a window's tabs and navigation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"
#include "gameplay_refreshable_view_model_fixture.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using test::Calls;
using test::GameplayRefreshableViewModelTest;
using test::Guard;

// A screen whose alliance parts wait for the loaded alliance.
class AllianceScreen final : public RootGameplayRefreshableViewModel {
 public:
  std::shared_ptr<Initialization<ISpAllianceWrapperReadonly>> AllianceInit =
      std::make_shared<Initialization<ISpAllianceWrapperReadonly>>();

  VIEW_MODEL(AllianceScreen, RootGameplayRefreshableViewModel, VM_FIELD(AllianceInit))

  Calls calls;

 protected:
  // The selector has to be set before the first Subscribe, because Ready throws
  // InvalidOperationException while there is none. Of names the value to wait for, When the event
  // that may bring it, and Do the reaction once it is there.
  void OnEnabled() override {
    AllianceInit->Of([](Guard guard) { return guard.Model()->Alliance(); })
        .When({[](Guard guard) -> core::IEvent<IGameplayModelReadonly>& {
          return guard.Model()->AllianceWrapperChanged;
        }})
        .Do([weak = WeakFrom(this)] {
          // The screen owns AllianceInit, which holds this callback, so a shared pointer captured
          // here would keep the screen alive through its own member. The weak one lets it die, and
          // a late event then does nothing.
          if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
        });
  }
  // Runs once per subscription, so after a resubscription it is called again. Without an alliance
  // the Ready part is skipped and just "Subscribe" is noted.
  void Subscribe(GameplayRefreshableViewModelSubscriber&, Guard guard) override {
    calls.emplace_back("Subscribe");
    AllianceInit->Ready(guard, [this] { calls.emplace_back("SubscribeAlliance"); });
  }
  void Refresh(Guard guard) override {
    calls.emplace_back("Refresh");
    AllianceInit->Ready(guard, [this] { calls.emplace_back("RefreshAlliance"); });
  }
};

TEST_F(GameplayRefreshableViewModelTest, AScreenResubscribesWhenTheAllianceAppears) {
  auto screen = std::make_shared<AllianceScreen>();
  int ready = 0;
  screen->Ready().Subscribe([&ready] { ++ready; });
  screen->Enable();
  Frame();
  // No alliance is loaded yet, so both Ready parts stay out, but the plain parts run and the
  // screen still counts as ready.
  EXPECT_EQ(screen->calls, (Calls{"Subscribe", "Refresh"}));
  EXPECT_EQ(ready, 1);

  screen->calls.clear();
  Frame();
  EXPECT_TRUE(screen->calls.empty());

  Edit([this](CompositeModel& model) {
    // `calls` here is the fixture's list, handed to the fake wrapper; the screen keeps its own in
    // screen->calls.
    model.SetAlliance(std::make_shared<test::FakeSpAllianceWrapper>(model, calls, 5));
  });
  Frame();
  // MarkAsDirtyAndResubscribe repeats Subscribe before Refresh in a single frame, now with both
  // alliance parts. Ready is raised again after it, and the idle frame in between did not raise
  // it, hence 2.
  EXPECT_EQ(screen->calls, (Calls{"Subscribe", "SubscribeAlliance", "Refresh", "RefreshAlliance"}));
  EXPECT_EQ(ready, 2);

  screen->calls.clear();
  // The alliance event fires here too, but the selector now yields null, so Do is not run and the
  // screen is neither resubscribed nor refreshed.
  Edit([](CompositeModel& model) { model.SetAlliance(nullptr); });
  Frame();
  EXPECT_TRUE(screen->calls.empty()) << "no part, no action";
}

TEST_F(GameplayRefreshableViewModelTest, ReadyBeforeAnySelectorFails) {
  // The selector belongs to the type and not to one object, so an Of call in an earlier test of
  // the same process would still be in force here.
  Initialization<ISpAllianceWrapperReadonly>::ClearSelector();
  auto init = std::make_shared<Initialization<ISpAllianceWrapperReadonly>>();
  bool ran = false;
  EXPECT_THROW(init->Ready(Guard(), [&ran] { ran = true; }), base::InvalidOperationException);
  EXPECT_FALSE(ran);
}

class NotingNavigation final : public core::INavigation {
 public:
  // Opened and closed are both read from the one flag, so they can't disagree.
  bool IsOpened() const override { return !closed; }
  bool IsClosed() const override { return closed; }
  void Close() override { closed = true; }
  bool closed = false;
};

class TabsWindow final : public WindowGameplayRefreshableViewModel<NotingNavigation> {
 public:
  VIEW_MODEL(TabsWindow, WindowGameplayRefreshableViewModel<NotingNavigation>)
};

TEST_F(GameplayRefreshableViewModelTest, OpenTabsAreReportedOnlyWithAnalytics) {
  auto analytics = std::make_shared<test_support::RecordingFirebaseService>();
  {
    // The analytics service is registered for this block alone; the window made after it finds
    // none.
    core::test::ScopedService<core::IFirebaseService> firebase(analytics);
    auto window = std::make_shared<TabsWindow>();
    window->LogOpenTab("Members");
    window->LogOpenTab("Requests");
  }
  EXPECT_EQ(analytics->Screens(), (std::vector<std::string>{"Members", "Requests"}));

  auto without = std::make_shared<TabsWindow>();
  without->LogOpenTab("Members");
  // Still the two names from before: without the service LogOpenTab returns quietly and records
  // nothing.
  EXPECT_EQ(analytics->Screens().size(), 2U);
}

TEST_F(GameplayRefreshableViewModelTest, CloseClosesTheWindowsNavigation) {
  auto window = std::make_shared<TabsWindow>();
  auto navigation = std::make_shared<NotingNavigation>();
  window->SetNavigation(navigation);
  window->Close();
  EXPECT_TRUE(navigation->closed);
}

}  // namespace
}  // namespace game
