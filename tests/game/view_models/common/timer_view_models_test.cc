/*
 * Runs the countdown and the progress timer on a clock that the cases move by hand. Start takes
 * seconds left or a target time, the next frame shows it, and each TickAfter moves the clock and
 * lets the timer recompute from its target. The displayed number is the time left plus one second,
 * so a timer runs on for a second past its target before it expires. Expiries of the timers made
 * by Enabled are counted in one fixture field, so a case with several timers sees their sum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "game/models/gameplay/composite_model.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/timer_progres_view_model.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using core::DateFormatSize;

class TimerViewModelsTest : public test::GameplayViewModelTestApp {
 protected:
  // The base SetUp comes first, before the localization is filled and the player signs in.
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    localization->texts["l10n:timer#left"] = "Left: {0}";
    SignIn();
    Frame();
  }

  template <class TTimer>
  std::shared_ptr<TTimer> Enabled() {
    auto timer = std::make_shared<TTimer>();
    // Subscribed before Enable, so no expiry can be missed. The handler writes into the fixture,
    // which outlives the timers held by the cases.
    timer->TimerExpired.Subscribe([this] { ++expired; });
    timer->Enable();
    Frame();
    return timer;
  }

  // Lists the names in the order in which the view model reports them; the comparison therefore
  // checks the order too.
  std::vector<std::string> Names(core::ViewModel& vm) {
    std::vector<std::string> names;
    vm.ForEachMember(
        [&names](std::string_view name, core::IViewModelMember*) { names.emplace_back(name); });
    return names;
  }

  int expired = 0;
};

TEST_F(TimerViewModelsTest, TheMembersAreNamedAsTheViewsBindThem) {
  auto countdown = Enabled<CountdownTimerViewModel>();
  EXPECT_EQ(Names(*countdown), (std::vector<std::string>{"IsEnabled", "Time"}));
  auto progress = Enabled<TimerProgresViewModel>();
  EXPECT_EQ(Names(*progress), (std::vector<std::string>{"IsEnabled", "MaxValue", "CurrentValue"}));
}

TEST_F(TimerViewModelsTest, TooShortOrNegativeTimesStartNothingAndShowTheZeroSentence) {
  // 0.001 s itself is still too short, so a time must be longer than a millisecond to start the
  // timer. Nothing starts, but the given sentence is still shown with zero.
  for (double left : {0.0005, 0.001, -3.0}) {
    auto timer = Enabled<CountdownTimerViewModel>();
    timer->Start(left, DateFormatSize::Two, "l10n:timer#left");
    Frame();
    EXPECT_FALSE(timer->IsEnabled.Value()) << left;
    EXPECT_EQ(timer->Time.Value(), "Left: 0s") << left;
    TickAfter(5);
    EXPECT_EQ(expired, 0) << left;
    EXPECT_EQ(timer->Time.Value(), "Left: 0s") << left;
  }
}

TEST_F(TimerViewModelsTest, ACountdownShowsWholeSecondsRoundedUpAndExpiresOnce) {
  auto timer = Enabled<CountdownTimerViewModel>();
  EXPECT_FALSE(timer->IsEnabled.Value());
  auto shown = Watch(timer->Time);
  timer->Start(10.0, DateFormatSize::One, std::nullopt);
  Frame();
  EXPECT_TRUE(timer->IsEnabled.Value());
  // 10 s left plus one gives 11, and after 5 s it is 5 + 1 = 6.
  EXPECT_EQ(timer->Time.Value(), "11s");

  TickAfter(5);
  EXPECT_EQ(timer->Time.Value(), "6s");
  // 10.9 s have gone: -0.9 + 1 = 0.1, cut down to "0s", and the timer has not expired.
  TickAfter(5.9);  // 0.9 s after the target: still running
  EXPECT_EQ(timer->Time.Value(), "0s");
  EXPECT_TRUE(timer->IsEnabled.Value());
  EXPECT_EQ(expired, 0);

  // 11.1 s have gone: -1.1 + 1 is below zero, so the timer stops. Without a sentence key the text
  // becomes empty, not "0s".
  TickAfter(0.2);  // more than a second past
  EXPECT_FALSE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->Time.Value(), "");
  EXPECT_EQ(expired, 1);

  TickAfter(1);
  TickAfter(1);
  EXPECT_EQ(expired, 1);
  // The watcher saw one change per new text; the ticks after the expiry added none.
  EXPECT_EQ(shown->Values(),
            (std::vector<core::StringProperty::Text>{"11s", "6s", "0s", std::string()}));
}

TEST_F(TimerViewModelsTest, PausedTicksChangeNothingAndTheFirstUnpausedOneCatchesUp) {
  auto timer = Enabled<CountdownTimerViewModel>();
  timer->Start(10.0, DateFormatSize::Two, "l10n:timer#left");
  Frame();
  EXPECT_EQ(timer->Time.Value(), "Left: 11s");
  timer->Paused = true;
  TickAfter(4);
  // The clock is now 24 s on, 14 s past the target, but a paused timer neither counts nor expires.
  TickAfter(20);
  EXPECT_EQ(timer->Time.Value(), "Left: 11s");
  EXPECT_TRUE(timer->IsEnabled.Value());
  EXPECT_EQ(expired, 0);

  timer->Paused = false;
  // No time passes here. The tick alone makes the timer compare the clock with its target, and it
  // expires at once; a pause does not move the target.
  TickAfter(0);
  EXPECT_FALSE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->Time.Value(), "Left: 0s");
  EXPECT_EQ(expired, 1);
}

TEST_F(TimerViewModelsTest, StopAndRestartResubscribeTheTicks) {
  auto timer = Enabled<CountdownTimerViewModel>();
  timer->Start(base::DateTime(kStart + base::TimeSpan::FromSeconds(30)), DateFormatSize::Two,
               std::nullopt);
  Frame();
  EXPECT_EQ(timer->Time.Value(), "31s");
  timer->Stop();
  Frame();
  EXPECT_FALSE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->Time.Value(), "");
  // 40 s would be well past the 30 s target, had Stop left the ticks subscribed.
  TickAfter(40);
  EXPECT_EQ(expired, 0) << "a stopped timer hears no ticks";

  timer->Start(5.0, DateFormatSize::Two, std::nullopt);
  Frame();
  EXPECT_EQ(timer->Time.Value(), "6s");
  // 5 - 7 + 1 = -1, so the second run expires. The count of 1 comes from this run alone.
  TickAfter(7);
  EXPECT_EQ(expired, 1);
}

TEST_F(TimerViewModelsTest, AStopRefreshesOnlyATimerThatWasNotStoppedAlready) {
  struct Case {
    const char* what;
    std::function<void(CountdownTimerViewModel&)> before;
    uint64_t refreshes;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"never started", [](CountdownTimerViewModel&) {}, 0, ""},
      {"stopped twice", [](CountdownTimerViewModel& t) { t.Stop(); }, 0, ""},
      {"started without a target",
       [](CountdownTimerViewModel& t) {
         // Without a target the timer stays stopped but shows its zero sentence. A Stop then
         // counts as a repeated one and leaves "Left: 0s" on the screen.
         t.Start(std::nullopt, DateFormatSize::Two, "l10n:timer#left");
       },
       0, "Left: 0s"},
      {"running",
       [](CountdownTimerViewModel& t) { t.Start(30.0, DateFormatSize::Two, std::nullopt); }, 1, ""},
      {"expired",
       [this](CountdownTimerViewModel& t) {
         // Two seconds are over long before the 5 s tick, so the timer ends by itself. Such an end
         // is not the same as stopped: the later Stop still costs one refresh.
         t.Start(2.0, DateFormatSize::Two, std::nullopt);
         Frame();
         TickAfter(5);
       },
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto timer = Enabled<CountdownTimerViewModel>();
    c.before(*timer);
    // Flushes the refresh that the preparation may have asked for, so the difference below counts
    // that of Stop alone.
    Frame();
    const uint64_t before = refreshQueue->RefreshedCount();
    timer->Stop();
    Frame();
    EXPECT_EQ(refreshQueue->RefreshedCount() - before, c.refreshes);
    EXPECT_FALSE(timer->IsEnabled.Value());
    EXPECT_EQ(timer->Time.Value(), c.shown);
  }
}

TEST_F(TimerViewModelsTest, AStartWhileDisabledShowsAtTheNextEnable) {
  auto timer = std::make_shared<CountdownTimerViewModel>();
  // Nobody is subscribed yet. The target is kept, and the first refresh after Enable shows it.
  timer->Start(10.0, DateFormatSize::Two, std::nullopt);
  timer->Enable();
  Frame();
  EXPECT_EQ(timer->Time.Value(), "11s");
  EXPECT_TRUE(timer->IsEnabled.Value());
}

TEST_F(TimerViewModelsTest, AProgressCountdownShowsThePeriodAndTheTimeLeftPlusASecond) {
  auto timer = Enabled<TimerProgresViewModel>();
  timer->Start(30.0, base::TimeSpan::FromSeconds(60), /*isCountdown=*/true);
  Frame();
  EXPECT_TRUE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->MaxValue.Value(), 60);
  // 30 s left plus one. After 10 s it is 20 + 1 = 21.
  EXPECT_EQ(timer->CurrentValue.Value(), 31);

  TickAfter(10);
  EXPECT_EQ(timer->CurrentValue.Value(), 21);
  // 31.5 s have gone: 30 - 31.5 + 1 = -0.5, so the countdown ends and the value is set to 0, never
  // below.
  TickAfter(21.5);
  EXPECT_FALSE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->CurrentValue.Value(), 0);
  EXPECT_EQ(expired, 1);
  TickAfter(1);
  EXPECT_EQ(expired, 1);
}

TEST_F(TimerViewModelsTest, AProgressCountingUpRunsPastItsPeriod) {
  auto timer = Enabled<TimerProgresViewModel>();
  timer->Start(base::DateTime(kStart + base::TimeSpan::FromSeconds(10)), 60,
               /*isCountdown=*/false);
  Frame();
  EXPECT_EQ(timer->MaxValue.Value(), 60);
  // Counting up shows the part of the period already gone, plus one: 60 - 10 + 1 = 51.
  EXPECT_EQ(timer->CurrentValue.Value(), 51);
  TickAfter(30);
  // The target is 20 s behind: 60 + 20 + 1 = 81. The value is not held at MaxValue, and counting
  // up does not expire at the target.
  EXPECT_EQ(timer->CurrentValue.Value(), 81);
  EXPECT_TRUE(timer->IsEnabled.Value());
  EXPECT_EQ(expired, 0);
}

TEST_F(TimerViewModelsTest, AProgressWithoutTargetIsStoppedAtZero) {
  auto timer = Enabled<TimerProgresViewModel>();
  // Too short a time starts nothing, yet the period is still taken over into MaxValue.
  timer->Start(0.0005, base::TimeSpan::FromSeconds(60), true);
  Frame();
  EXPECT_FALSE(timer->IsEnabled.Value());
  EXPECT_EQ(timer->MaxValue.Value(), 60);
  EXPECT_EQ(timer->CurrentValue.Value(), 0);
  TickAfter(1);
  EXPECT_EQ(expired, 0);
}

}  // namespace
}  // namespace game
