/*
 * Drives a Normalizer over a recording target and scripted parts, then checks the time each call
 * returns and the ordered log of effects it left on the target. The fixture's tests share one
 * pattern: set the target's time and the parts' event times, normalize to a number of seconds
 * after a fixed origin, and compare the log. Because the target keeps its time between calls,
 * later calls in a test continue from where earlier ones stopped, and the log has to be cleared to
 * judge a call alone. The tests outside the fixture build event shells and events directly, to
 * check their construction rules, their access to the static data and the callback of a wrapped
 * event.
 */
#include "game/models/gameplay/normalization/normalizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/normalization/n_event_shell.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/recording_normalization_target.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::RecordingNormalizationTarget;
using test::ScriptedNormalizable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The zero of the test time line: a log entry such as "Health 0-2" counts its seconds from here.
const base::DateTime kNormalizerOrigin(2026, 12, 28, 10, 0, 0);

// Turns seconds after the origin into a time. Rounding instead of truncating matters because a
// product such as 10.3 * 10'000'000 can come out a hair under the whole number, and a truncated
// value would then miss the exact equality the tests ask for.
base::DateTime NormalizerSec(double seconds) {
  return kNormalizerOrigin + base::TimeSpan(std::llround(seconds * 10'000'000));
}

// Holds the normalizer and all it works on. Member order matters: the normalizer's initializer
// reads time and target, so both have to be declared before it, and the parts, which are built on
// *target, are destroyed before the fixture lets go of the target.
class NormalizerTest : public ::testing::Test {
 protected:
  NormalizerTest() { time->Set(kNormalizerOrigin); }

  // A part of the target's list, in the order added.
  ScriptedNormalizable& AddPart(const std::string& name, std::vector<base::DateTime> times) {
    // The fixture owns the part through a unique_ptr, so the raw pointer taken next, and the
    // reference returned to the test, stay valid when the vector grows and moves its elements.
    parts.push_back(std::make_unique<ScriptedNormalizable>(name, *target, std::move(times)));
    ScriptedNormalizable* part = parts.back().get();
    // Captures the part's pointer by value; a reference to the vector's element would dangle after
    // the next AddPart reallocates the vector.
    target->normalizables.emplace_back([part](IGameplayModel&) { return part; });
    return *part;
  }

  // The seconds are a point on the time line, not a duration: Normalize(5, false) followed by
  // Normalize(6, false) advances one second the second time.
  base::DateTime Normalize(double seconds, bool lite) {
    return normalizer->Normalize(model, NormalizerSec(seconds), lite);
  }

  // The shells refuse to work without these two services, so both are registered for the whole
  // life of the fixture; single tests hide them with a nested null registration.
  core::test::ScopedService<ServerSettingsService> serverSettings{ServerSettingsService::Create()};
  core::test::ScopedService<IStaticDataService> staticData{std::make_shared<StaticDataService>()};
  test::FakeGameplayModel model;
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<RecordingNormalizationTarget> target =
      std::make_shared<RecordingNormalizationTarget>(kNormalizerOrigin);
  std::vector<std::unique_ptr<ScriptedNormalizable>> parts;
  std::shared_ptr<Normalizer> normalizer = std::make_shared<Normalizer>(time, target);
};

// Times go up to the next 100 ms mark, not to the nearest one: 7.01 s becomes 7.1 s, while 0.1 s
// is already on the grid and stays.
TEST_F(NormalizerTest, GridRoundingAndThePeriod) {
  EXPECT_EQ(normalizer->PeriodMilliseconds(), 100);
  EXPECT_EQ(normalizer->NormalizeTime(NormalizerSec(0.05)), NormalizerSec(0.1));
  EXPECT_EQ(normalizer->NormalizeTime(NormalizerSec(0.1)), NormalizerSec(0.1));
  time->Set(NormalizerSec(7.01));
  EXPECT_EQ(normalizer->NormalizeNow(), NormalizerSec(7.1));
}

// The same requested time ends differently by mode. From 10.3 s, a lite call to 11.05 s stops at
// the whole second 11; a lite call to 11.15 s finds no further whole second and stays there; a
// full call to 11.15 s rounds up to the grid and ends at 11.2 s.
TEST_F(NormalizerTest, FinalStepsFollowTheGridAndLiteAdvancesInWholeSeconds) {
  target->time = NormalizerSec(10.3);

  EXPECT_EQ(Normalize(11.05, /*lite=*/true), NormalizerSec(11));
  EXPECT_THAT(target->log,
              ElementsAre("Health 10.3-11", "Online 10.3-11", "Energy 10.3-11 transports",
                          "Crafting 10.3-11", "Dying 11", "Announce 11"));

  // Cleared so that the empty log below speaks for the second call alone: a call that does not
  // advance makes no announcement either.
  target->log.clear();
  EXPECT_EQ(Normalize(11.15, /*lite=*/true), NormalizerSec(11));  // t = 11.1: no final step
  EXPECT_THAT(target->log, IsEmpty());

  EXPECT_EQ(Normalize(11.15, /*lite=*/false), NormalizerSec(11.2));
  EXPECT_THAT(target->log,
              ElementsAre("Health 11-11.2", "Online 11-11.2", "Energy 11-11.2 transports",
                          "Crafting 11-11.2", "Dying 11.2", "Announce 11.2"));
}

// Time does not run backwards: asked for 4 s while the target stands at 5 s, the call returns 5 s,
// and the part is not even asked for its event.
TEST_F(NormalizerTest, ATargetBeforeTheNormalizationTimeChangesNothing) {
  AddPart("a", {NormalizerSec(1)});
  target->time = NormalizerSec(5);
  EXPECT_EQ(Normalize(4, false), NormalizerSec(5));
  EXPECT_THAT(target->log, IsEmpty());
  EXPECT_EQ(parts[0]->asked, 0);
}

// In the log, the number after "pre" and "post" is the start of the step, and the one after
// "Dying" is its end. The interval effects run between an event's two hooks, and the next step
// starts where the last one ended, so the steps 0-2, 2-2, 2-4 and 4-5 cover the five seconds
// without a gap or an overlap.
TEST_F(NormalizerTest, EventsRunAtTheirOwnTimesEarliestFirstAndTiesGoToTheLaterPart) {
  AddPart("a", {NormalizerSec(2), NormalizerSec(4)});
  AddPart("b", {NormalizerSec(2)});

  EXPECT_EQ(Normalize(5, false), NormalizerSec(5));
  EXPECT_THAT(target->log,
              ElementsAre(
                  // b wins the tie at 2 s; a is offered again on the next walk.
                  "b pre 0", "Health 0-2", "Online 0-2", "Energy 0-2 transports", "Crafting 0-2",
                  "b post 0", "Dying 2",
                  // a at 2 s is a zero-length step.
                  "a pre 2", "Health 2-2", "Online 2-2", "Energy 2-2 transports", "Crafting 2-2",
                  "a post 2", "Dying 2", "a pre 2", "Health 2-4", "Online 2-4",
                  "Energy 2-4 transports", "Crafting 2-4", "a post 2", "Dying 4",
                  // the final step, and one announcement for the call.
                  "Health 4-5", "Online 4-5", "Energy 4-5 transports", "Crafting 4-5", "Dying 5",
                  "Announce 5"));
}

// One "Dying 3" shows that no extra zero-length step 3-3 follows the event, whose own step has
// already reached the requested time.
TEST_F(NormalizerTest, AnEventEndingOnTheTargetNeedsNoFinalStepButIsAnnounced) {
  AddPart("a", {NormalizerSec(3)});
  EXPECT_EQ(Normalize(3, false), NormalizerSec(3));
  EXPECT_EQ(target->log.back(), "Announce 3");
  EXPECT_EQ(std::count(target->log.begin(), target->log.end(), "Dying 3"), 1);
}

TEST_F(NormalizerTest, LightModeRunsNoEventsAndOnlyMovesHealthAndEnergy) {
  AddPart("a", {NormalizerSec(2)});
  // Entering Light mode records a snapshot on the target, which is logged, so the log is cleared
  // before the step under test.
  normalizer->SetMode(model, NormalizationMode::Light, false);
  target->log.clear();

  EXPECT_EQ(Normalize(5, false), NormalizerSec(5));
  EXPECT_THAT(target->log, ElementsAre("Health 0-5", "Energy 0-5", "Announce 5"));
  EXPECT_EQ(parts[0]->asked, 0);  // no walk over the parts in Light mode

  // Being offline changes just the health entry, which gains its "offline" mark; the energy step
  // is the same as before.
  target->offline = true;
  target->log.clear();
  EXPECT_EQ(Normalize(6, false), NormalizerSec(6));
  EXPECT_THAT(target->log, ElementsAre("Health 5-6 offline", "Energy 5-6", "Announce 6"));
}

// Rates are per minute and the span is 60 s, so the Light step takes health from 100 to 90 and
// energy from 10 to 16. The replay in Full mode splits the same minute at the event of 30 s, into
// 0-30 and 30-60, and has to reach the same totals.
TEST_F(NormalizerTest, ARestoringReturnToFullReplaysTheLightPeriodFromTheSnapshot) {
  AddPart("a", {NormalizerSec(30)});
  target->healthLossPerMinute = 10;
  target->energyPerMinute = 6;
  target->hunger = 50;
  target->thirst = 40;

  normalizer->SetMode(model, NormalizationMode::Light, false);
  EXPECT_EQ(Normalize(60, false), NormalizerSec(60));
  EXPECT_DOUBLE_EQ(target->health, 90);
  EXPECT_DOUBLE_EQ(target->energy, 16);
  EXPECT_THAT(parts[0]->times, ElementsAre(NormalizerSec(30)));  // waited
  target->hunger = 1;  // a command's change, undone by the restore
  target->thirst = 2;

  // The restore rewinds the target's time as well as its values, which is what lets the next call
  // walk the Light period again; the snapshot is used up by it.
  normalizer->SetMode(model, NormalizationMode::Full, /*restore=*/true);
  EXPECT_FALSE(normalizer->Snapshot().has_value());
  EXPECT_EQ(target->time, kNormalizerOrigin);
  EXPECT_DOUBLE_EQ(target->health, 100);
  EXPECT_DOUBLE_EQ(target->hunger, 50);
  EXPECT_DOUBLE_EQ(target->thirst, 40);
  EXPECT_DOUBLE_EQ(target->energy, 10);

  target->log.clear();
  EXPECT_EQ(Normalize(60, false), NormalizerSec(60));
  EXPECT_EQ(target->log.front(), "a pre 0");
  EXPECT_THAT(parts[0]->times, IsEmpty());  // processed at its own time
  EXPECT_DOUBLE_EQ(target->health, 90);
  EXPECT_DOUBLE_EQ(target->energy, 16);
}

// Setting the mode that is already current takes no snapshot and logs nothing, even with restore
// requested. Leaving Light without a restore keeps what happened there: health 7 and the time 9 s
// stand.
TEST_F(NormalizerTest, SetModeIgnoresTheCurrentModeAndAReturnWithoutRestoreKeepsTheState) {
  test_support::LogCapture logs;
  normalizer->SetMode(model, NormalizationMode::Full, true);
  EXPECT_THAT(target->log, IsEmpty());
  EXPECT_EQ(logs.Count(LoggingLevel::Info), 0u);

  target->time = NormalizerSec(2);
  normalizer->SetMode(model, NormalizationMode::Light, false);
  EXPECT_EQ(normalizer->Mode(), NormalizationMode::Light);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "Light normalization mode set [Time: 12/28/2026 10:00:02]"));
  target->health = 7;
  target->time = NormalizerSec(9);

  normalizer->SetMode(model, NormalizationMode::Full, /*restore=*/false);
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Info, "Full normalization mode set [Time: 12/28/2026 10:00:09]"));
  // The single entry comes from entering Light mode at 2 s; a restore would have added to the
  // state changes checked below.
  EXPECT_THAT(target->log, ElementsAre("Snapshot"));
  EXPECT_DOUBLE_EQ(target->health, 7);
  EXPECT_EQ(target->time, NormalizerSec(9));
  // An assertion that stops the test, since the next line dereferences the optional.
  ASSERT_TRUE(normalizer->Snapshot().has_value());  // stale, replaced by the next entry
  EXPECT_EQ(normalizer->Snapshot()->NormalizationTime, NormalizerSec(2));
}

// A sticky part offers the same event again after it has been processed, so without a cap the call
// would not end.
TEST_F(NormalizerTest, AnEventThatNeverMovesOnStopsAtTheCapAndForcesAFullRefresh) {
  auto autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot(autoRefresh);
  // Replaces the fixture's normalizer with one of a low cap, on the same clock and target, so
  // parts added afterwards are still seen.
  normalizer = std::make_shared<Normalizer>(time, target, /*maxEventsPerCall=*/50);
  ScriptedNormalizable& stuck = AddPart("stuck", {NormalizerSec(1)});
  stuck.sticky = true;
  test_support::LogCapture logs;

  // The call returns the time it reached, 1 s, not the 10 s it was asked for, so a caller has to
  // read the result.
  EXPECT_EQ(Normalize(10, false), NormalizerSec(1));
  // Of the 50 events, the first starts its step at 0 s and logs "stuck post 0"; the other 49 start
  // at 1 s.
  EXPECT_EQ(std::count(target->log.begin(), target->log.end(), "stuck post 1"), 49);
  EXPECT_EQ(target->log.back(), "Announce 1");  // no final step after the cap
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Normalization stopped after 50 events"));
}

// A failing event must not hold up the rest. The failed part keeps offering its event of 1 s,
// which also keeps its event of 3 s out of reach, while the other part's events at 2 s and 4 s run
// on time and the call still gets to 5 s.
TEST_F(NormalizerTest, AnEventThatThrowsEndsItsStepIsReportedOnceAndIsPassedOver) {
  auto autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot(autoRefresh);
  ScriptedNormalizable& other = AddPart("other", {NormalizerSec(2), NormalizerSec(4)});
  ScriptedNormalizable& boom = AddPart("boom", {NormalizerSec(1), NormalizerSec(3)});
  boom.throws = true;
  test_support::LogCapture logs;

  EXPECT_EQ(Normalize(5, false), NormalizerSec(5));
  EXPECT_THAT(
      target->log,
      ElementsAre(
          // The failed event's step still moves the interval's effects once.
          "boom pre 0", "Health 0-1", "Online 0-1", "Energy 0-1 transports", "Crafting 0-1",
          "boom post 0", "Dying 1",
          // The other part goes on; the failed part's later event waits behind it.
          "other pre 1", "Health 1-2", "Online 1-2", "Energy 1-2 transports", "Crafting 1-2",
          "other post 1", "Dying 2", "other pre 2", "Health 2-4", "Online 2-4",
          "Energy 2-4 transports", "Crafting 2-4", "other post 2", "Dying 4", "Health 4-5",
          "Online 4-5", "Energy 4-5 transports", "Crafting 4-5", "Dying 5", "Announce 5"));
  EXPECT_THAT(other.times, IsEmpty());
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 1u);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "Event {\"p\":\"boom\"} due at 12/28/2026 10:00:01 failed and is "
                            "passed over: boom cannot be processed; a full refresh is required"));

  // The next calls do not meet it again.
  target->log.clear();
  // Normalizing to 6 s starts from 5 s, so a second attempt at the failed event would show up as
  // "boom pre 5"; the error count staying at one shows it is not reported again either.
  EXPECT_EQ(Normalize(6, false), NormalizerSec(6));
  EXPECT_EQ(Normalize(7, false), NormalizerSec(7));
  EXPECT_EQ(std::count(target->log.begin(), target->log.end(), "boom pre 5"), 0);
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 1u);

  // Once the part moves on (a refreshed record), its events are processed again.
  boom.throws = false;
  // Drops the failed event of 1 s, leaving the one of 3 s at the front. It is due before the
  // target's time of 7 s, so it is processed there, late, and the rest of the call moves on to 8
  // s.
  boom.times.erase(boom.times.begin());
  target->log.clear();
  EXPECT_EQ(Normalize(8, false), NormalizerSec(8));
  EXPECT_EQ(target->log.front(), "boom pre 7");  // its event at 3 s, late
  EXPECT_THAT(boom.times, IsEmpty());
}

// An overdue event does not pull the target back: due at 1 s with the target at 3 s, it runs as
// the step 3-3. The requested time equals the current one, and that is enough for pending events
// to run, unlike a request for an earlier time.
TEST_F(NormalizerTest, AShellDueBeforeTheNormalizationTimeIsAZeroLengthStepWithTwoWarnings) {
  AddPart("old", {NormalizerSec(1)});
  target->time = NormalizerSec(3);
  test_support::LogCapture logs;

  EXPECT_EQ(Normalize(3, false), NormalizerSec(3));
  EXPECT_EQ(target->time, NormalizerSec(3));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn,
                            "NEvent normalization time is in past: 12/28/2026 10:00:01 < "
                            "12/28/2026 10:00:03, NEventShellFull, 0"));
  auto late = logs.Find(LoggingLevel::Warn, "Normalization event is processed");
  // Stops the test when the warning was not found, because its message is read through the result
  // next.
  ASSERT_TRUE(late);
  EXPECT_EQ(late->Message,
            "Normalization event is processed with time less than current user's normalization "
            "time:\r\n12/28/2026 10:00:01 < 12/28/2026 10:00:03\r\n\t0'\r\n\tEvent "
            "{\"p\":\"old\"}");
  EXPECT_THAT(target->log,
              ElementsAre("old pre 3", "Health 3-3", "Online 3-3", "Energy 3-3 transports",
                          "Crafting 3-3", "old post 3", "Dying 3", "Announce 3"));
}

TEST_F(NormalizerTest, OutsideTheActivePeriodHealthAndOnlineTimeAreSkipped) {
  // The step 0-2 starts right at the bound, so it lies wholly outside the active period. Energy,
  // crafting and the dying check do not depend on the bound and still run.
  target->bound = kNormalizerOrigin;
  test_support::LogCapture logs;
  EXPECT_EQ(Normalize(2, false), NormalizerSec(2));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Cannot normalize active user."));
  EXPECT_THAT(target->log,
              ElementsAre("Energy 0-2 transports", "Crafting 0-2", "Dying 2", "Announce 2"));

  target->offline = true;  // the shell's own health step still runs
  target->log.clear();
  EXPECT_EQ(Normalize(3, false), NormalizerSec(3));
  EXPECT_THAT(target->log, ElementsAre("Health 2-3 offline", "Energy 2-3 transports",
                                       "Crafting 2-3", "Dying 3", "Announce 3"));
}

// The bound of 1.5 s falls inside the step 0-2. Full mode logs an error with the interval and the
// bound but still completes the step; with no part offering an event, the step named there is the
// final one, built on an empty event.
TEST_F(NormalizerTest, ABoundInsideAFullStepIsAnErrorAndInALightStepSilent) {
  target->bound = NormalizerSec(1.5);
  test_support::LogCapture logs;
  EXPECT_EQ(Normalize(2, false), NormalizerSec(2));
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Error,
                    "Active user normalization bound is between \"fromTime\" and \"toTime\". \n"
                    "  [ FromTime: 10:00:00 000, ToTime: 10:00:02 000, Bound: 10:00:01 500 ]\n"
                    "  [ Shell: NEventShellFull, Event: NEventEmpty ]"));

  logs.Clear();
  // Takes the target back to the origin so that the Light step covers the same 0-2 s and straddles
  // the bound again; starting from 2 s would not test it.
  target->time = kNormalizerOrigin;
  normalizer->SetMode(model, NormalizationMode::Light, false);
  EXPECT_EQ(Normalize(2, false), NormalizerSec(2));
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0u);
}

TEST(NEventTest, AShellNeedsAnEventAndStartsAtItsTime) {
  core::test::ScopedService<ServerSettingsService> serverSettings{ServerSettingsService::Create()};
  core::test::ScopedService<IStaticDataService> staticData{std::make_shared<StaticDataService>()};
  RecordingNormalizationTarget target(kNormalizerOrigin);
  // Caught by hand instead of with EXPECT_THROW so that the parameter name can be checked; FAIL
  // keeps a constructor that does not throw from passing unnoticed. Both services are registered,
  // which leaves the null event as the one thing wrong.
  try {
    NEventShellFull shell(nullptr, target);
    FAIL() << "no throw";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "e");
  }
  NEventShellLight shell(std::make_unique<NEventEmpty>(NormalizerSec(4)), target);
  EXPECT_EQ(shell.Time(), NormalizerSec(4));
}

TEST(NEventTest, AShellNeedsTheServerSettingsAndTheStaticData) {
  // Just the settings are missing here: the static data and the event are valid, so the exception
  // can be put down to the settings.
  core::test::ScopedService<ServerSettingsService> serverSettings{nullptr};
  core::test::ScopedService<IStaticDataService> staticData{std::make_shared<StaticDataService>()};
  RecordingNormalizationTarget target(kNormalizerOrigin);
  EXPECT_THROW(NEventShellFull(std::make_unique<NEventEmpty>(NormalizerSec(4)), target),
               base::InvalidOperationException);
}

// The first call succeeds with both services in place, so a normalizer that kept them from then on
// would pass the later calls without noticing the removal.
TEST_F(NormalizerTest, EveryCallChecksTheShellsServicesAnew) {
  EXPECT_EQ(Normalize(1, false), NormalizerSec(1));
  {
    // Removed between two calls: the next call's first shell finds it missing.
    core::test::ScopedService<ServerSettingsService> none{nullptr};
    EXPECT_THROW(Normalize(2, false), base::InvalidOperationException);
    // The failure comes before the target's time moves, so the same request can be made again
    // later.
    EXPECT_EQ(target->time, NormalizerSec(1));
  }
  {
    core::test::ScopedService<IStaticDataService> none{nullptr};
    EXPECT_THROW(Normalize(2, false), base::InvalidOperationException);
  }
  // The null registrations end with their blocks and the earlier services are back, so the request
  // for 2 s that threw twice now succeeds from 1 s.
  EXPECT_EQ(Normalize(2, false), NormalizerSec(2));
}

// An event that reads its static data field.
class StaticReadingEvent final : public NEventBase<IGameplayModel> {
 public:
  explicit StaticReadingEvent(base::DateTime time) : NEventBase(time) {}

  // Three ways to read the inherited field, which differ when it is empty: Get gives a null
  // pointer, the conversion to bool gives false, and the dereference in Required throws.
  std::shared_ptr<IStaticDataService> Read() const { return Static.Get(); }
  bool Has() const { return static_cast<bool>(Static); }
  IStaticDataService& Required() const { return *Static; }
};

// Each event is built after the registration it is checked against and read while that
// registration lasts, so the test holds whether the field looks the service up at construction or
// on use.
TEST(NEventBaseTest, TheStaticDataFieldIsTheRegisteredServiceOrEmpty) {
  {
    core::test::ScopedService<IStaticDataService> none{nullptr};
    const StaticReadingEvent event(NormalizerSec(1));
    EXPECT_FALSE(event.Has());
    EXPECT_EQ(event.Read(), nullptr);
    EXPECT_THROW(event.Required(), base::InvalidOperationException);
  }
  const auto service = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> registered{service};
  const StaticReadingEvent event(NormalizerSec(1));
  // Compares addresses, so an equal but separate service object would not do.
  EXPECT_EQ(&event.Required(), service.get());
  EXPECT_TRUE(event.Has());
  EXPECT_EQ(event.Read(), service);
}

// The event's own time (5 s) and the two step starts (1 s and 2 s) all differ, so the recorded
// value shows which one reached the action: the start given to PostProcess.
TEST(WrappedUserEventTest, PostProcessRunsTheActionWithTheStepStart) {
  test::FakeGameplayModel model;
  std::vector<base::DateTime> calls;
  WrappedUserEvent event(NormalizerSec(5),
                         [&](IGameplayModel& m, base::DateTime from, WrappedUserEvent& e) {
                           EXPECT_EQ(&m, &model);
                           EXPECT_EQ(e.Time(), NormalizerSec(5));
                           calls.push_back(from);
                         });
  // PreProcess must leave the action alone; otherwise it would run twice for one step.
  event.PreProcess(model, NormalizerSec(1));
  EXPECT_THAT(calls, IsEmpty());
  event.PostProcess(model, NormalizerSec(2));
  EXPECT_THAT(calls, ElementsAre(NormalizerSec(2)));
}

}  // namespace
}  // namespace game
