/*
 * Checks the advertising marks, the service in front of them and the stored form of the first
 * launch date. The manager keeps a dictionary of marks and counters, writes it through its storage
 * to the settings on the disk and prints a console line for an event it tracks. Tests make new
 * managers over one settings folder, move a clock given in local time and compare the printed
 * lines with the dictionary read back. Service calls from another thread wait in the main-thread
 * queue, which has to be drained before they reach the manager.
 */
#include "plugins/advertisement/advertisement_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "core/models/timers/custom_timer_factory.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "platform/engine/stored_settings.h"
#include "support/console_errors.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/manual_timer_schedule.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr auto kZone = std::chrono::hours(3);  // the device's zone: UTC+3

// Local wall time (UTC+3) of the device, as UTC ticks for the clock.
int64_t UtcTicksOfLocal(int year, int month, int day, int hour, int minute) {
  // Local 00:01 on May 11 gives 21:01 UTC on May 10, so the local calendar day and the UTC one can
  // differ in these tests. The three hours repeat kZone, and the two must change together.
  return (base::DateTime(year, month, day, hour, minute, 0) - base::TimeSpan::FromHours(3)).Ticks();
}

class AdvertisementManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { logging::LogManager::TryInitializeDefault(); }

  // Opens the same folder on each call, so a manager made later starts from the marks its
  // predecessor left on the disk, as after a restart.
  platform::engine::StoredSettings Stored() const {
    return platform::engine::StoredSettings(data.Path() / "settings");
  }
  std::shared_ptr<AdvertisementManager> NewManager() {
    return std::make_shared<AdvertisementManager>(
        std::make_shared<AdvertisementSettingStorage>(Stored()),
        std::make_shared<core::CustomTimerFactory>(timers.Schedule()));
  }
  // The dictionary as the storage holds it on the disk.
  AdvertisementSettings OnDisk() const { return AdvertisementSettingStorage(Stored()).Read(); }
  void SetLocalNow(int year, int month, int day, int hour, int minute) {
    clock.SetUtcNow(UtcTicksOfLocal(year, month, day, hour, minute));
  }
  // A session start of a new start of the application over the same device.
  std::vector<std::string> StartSession() {
    auto manager = NewManager();
    console.Take();
    manager->OnGameSessionStart(std::nullopt);
    return console.Take();
  }

  test_support::TempFolder data;
  base::ScopedClockOverride clock{base::Ticks{0}, UtcTicksOfLocal(2026, 5, 10, 9, 0), kZone};
  core::test::ManualTimerSchedule timers;
  test_support::ConsoleMessages console{platform::engine::ConsoleMessageType::Log};
};

TEST_F(AdvertisementManagerTest, AFreshDeviceStoresItsFirstLaunchAndOneSessionAndTracksNothing) {
  EXPECT_THAT(StartSession(), IsEmpty());
  const AdvertisementSettings stored = OnDisk();
  ASSERT_EQ(stored.Count(), 2);
  const int64_t utcNow = base::DateTime::UtcNow().Ticks();
  // Bit 63 marks the local kind; bits 0 to 61 hold the UTC instant.
  const auto expected = static_cast<int64_t>(static_cast<uint64_t>(utcNow) | (uint64_t{1} << 63));
  // The stored text is the signed decimal form. With bit 63 set the number is negative, so
  // whatever reads it must accept a leading minus.
  EXPECT_EQ(stored["FirstLaunchDate"], std::to_string(expected));
  EXPECT_LT(expected, 0);
  EXPECT_EQ(stored["DaySessionCount"], "1");
  EXPECT_TRUE(Stored().GetString(AdvertisementSettingStorage::kKey).has_value());
  // Marks already on a device are found under this exact text; with another key the manager would
  // start from an empty dictionary and take the device for a new one.
  EXPECT_EQ(std::string(AdvertisementSettingStorage::kKey),
            "Velmora.Plugins.Advertisement.Settings.AdvertisementSettingStorage");
}

TEST_F(AdvertisementManagerTest, SessionsOfTheFirstTwoDaysAreCountedAndTrackedThenNoMore) {
  StartSession();
  SetLocalNow(2026, 5, 10, 23, 59);
  EXPECT_THAT(StartSession(), ElementsAre("Event [Name=TwoSessionsOnInstallDate] was tracked"));
  EXPECT_EQ(OnDisk()["DaySessionCount"], "2");

  SetLocalNow(2026, 5, 11, 0, 1);  // the next calendar day, two minutes later
  EXPECT_THAT(StartSession(), ElementsAre("Event [Name=Retention_1] was tracked",
                                          "Event [Name=ThreeSessionOnTwoDaysSinceInstall] was "
                                          "tracked"));
  // The counter runs on across midnight instead of restarting: 2 on May 10, then 3 and 4 on May
  // 11. The fourth session has no event of its own, but Retention_1 is printed again although its
  // mark is already stored.
  EXPECT_EQ(OnDisk()["DaySessionCount"], "3");
  EXPECT_EQ(OnDisk()["Retention_1"], "true");

  SetLocalNow(2026, 5, 11, 22, 0);
  EXPECT_THAT(StartSession(), ElementsAre("Event [Name=Retention_1] was tracked"));
  EXPECT_EQ(OnDisk()["DaySessionCount"], "4");

  const AdvertisementSettings before = OnDisk();
  SetLocalNow(2026, 5, 12, 12, 0);
  EXPECT_THAT(StartSession(), IsEmpty());
  // On the third date neither the counter nor a mark is written, although a session took place.
  EXPECT_EQ(OnDisk(), before);
}

TEST_F(AdvertisementManagerTest, RetentionGoesByTheLocalCalendarDateOfTheFirstLaunch) {
  struct Case {
    int day, hour;
    std::vector<std::string> tracked;
  };
  // First launch on May 10 at 23:30 local (20:30 UTC, still May 10 in both).
  SetLocalNow(2026, 5, 10, 23, 30);
  StartSession();
  SetLocalNow(2026, 5, 13, 0, 0);  // past the sessions' windows
  // Days are differences of local dates, not elapsed hours. May 11 at 0:00 is only 30 minutes
  // after the launch, yet counts as day 1; May 12 at 1:00 is 25.5 hours after it, yet counts as
  // day 2 and tracks nothing. May 17 at 2:00 is day 7 locally though still May 16 in UTC.
  const std::vector<Case> cases{
      {11, 0, {"Event [Name=Retention_1] was tracked"}},
      {11, 23, {"Event [Name=Retention_1] was tracked"}},
      {12, 1, {}},
      {17, 2, {"Event [Name=Retention_7] was tracked"}},
      {18, 12, {}},
  };
  for (const Case& c : cases) {
    SetLocalNow(2026, 5, c.day, c.hour, 0);
    const auto tracked = StartSession();
    // Within the first two days the session counter tracks as well; only retention is asked.
    std::vector<std::string> retention;
    for (const auto& line : tracked) {
      if (line.find("Retention") != std::string::npos) retention.push_back(line);
    }
    EXPECT_EQ(retention, c.tracked) << "May " << c.day << " " << c.hour << ":00";
  }
  SetLocalNow(2026, 6, 9, 5, 0);
  EXPECT_THAT(StartSession(), ElementsAre("Event [Name=Retention_30] was tracked"));
}

TEST_F(AdvertisementManagerTest, AGivenFirstLaunchDateIsUsedAndNotStored) {
  auto manager = NewManager();
  manager->OnGameSessionStart(base::DateTime(2026, 5, 3, 10, 0, 0));  // seven days before
  EXPECT_THAT(console.Take(), ElementsAre("Event [Name=Retention_7] was tracked"));
  // A date passed in bypasses both stored values: no launch date is written and the session is not
  // counted.
  EXPECT_FALSE(manager->Settings().ContainsKey("FirstLaunchDate"));
  EXPECT_FALSE(manager->Settings().ContainsKey("DaySessionCount"));
}

TEST_F(AdvertisementManagerTest, UnreadableCountersAreReplaced) {
  AdvertisementSettingStorage(Stored()).Write(
      AdvertisementSettings{{"FirstLaunchDate", "abc"}, {"DaySessionCount", "x"}});
  // Text that does not parse is treated like a missing value, so the launch date becomes the
  // present instant and the count starts at 1.
  EXPECT_THAT(StartSession(), IsEmpty());
  const AdvertisementSettings stored = OnDisk();
  EXPECT_EQ(stored["FirstLaunchDate"],
            std::to_string(ToFirstLaunchBinary(base::DateTime::UtcNow())));
  EXPECT_EQ(stored["DaySessionCount"], "1");
}

TEST_F(AdvertisementManagerTest, LevelsTrackTheThresholdsReachedInOrder) {
  struct Case {
    int32_t level;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases{
      {1, {"ReachLevel"}},
      {5, {"ReachLevel", "ReachLevel_5"}},
      {17, {"ReachLevel", "ReachLevel_5", "ReachLevel_10", "ReachLevel_15"}},
      {40,
       {"ReachLevel", "ReachLevel_5", "ReachLevel_10", "ReachLevel_15", "ReachLevel_20",
        "ReachLevel_25"}},
  };
  for (const Case& c : cases) {
    // The cases share one store: ReachLevel_5 is already marked on the disk when level 17 runs,
    // and it is printed again all the same. A level tracks each threshold at or below it, so 17
    // gives 5, 10 and 15, while 40 stops at the last one, 25.
    auto manager = NewManager();
    console.Take();
    manager->TryReportReachesLevel(c.level);
    std::vector<std::string> expected;
    for (const auto& name : c.events) expected.push_back("Event [Name=" + name + "] was tracked");
    EXPECT_EQ(console.Take(), expected) << c.level;
  }
  // Passing level 20 does not by itself set the mark of this similarly named event.
  EXPECT_FALSE(OnDisk().ContainsKey("ReachLevel_20_3D"));
}

TEST_F(AdvertisementManagerTest, MarksAreKeptPerUserAndAnEventTrackedAgainStays) {
  auto manager = NewManager();
  // No user id is set yet, so the suffix is empty and the mark's key ends in the underscore.
  manager->TrackEvent(AdvertisingEvent::FirstLoginFromAccount, {});
  manager->SetUserId("um7");
  manager->TrackEvent(AdvertisingEvent::FirstLoginFromAccount, {});
  manager->SetUserId("um8");
  manager->TrackEvent(AdvertisingEvent::FirstLoginFromAccount, {{"ignored", "1"}});
  manager->TrackEvent(AdvertisingEvent::Deposit, {});
  manager->TrackEvent(AdvertisingEvent::Deposit, {});
  manager->TryReportHeroStars(4);
  manager->TryReportHeroStars(5);
  const AdvertisementSettings expected{{"FirstLoginFromAccount_", "true"},
                                       {"FirstLoginFromAccount_um7", "true"},
                                       {"FirstLoginFromAccount_um8", "true"},
                                       {"Deposit", "true"},
                                       {"HeroStarsReceived_5", "true"}};
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(NewManager()->Settings(), expected);  // read back at construction
  // Three logins, two deposits and one report of five stars make six lines. The second deposit is
  // printed again though its mark exists once, and four stars print nothing.
  EXPECT_EQ(console.Take().size(), 6u);
}

TEST_F(AdvertisementManagerTest, TheStorageReadsNothingAndBadTextAsEmptyAndKeepsTheBadText) {
  EXPECT_EQ(OnDisk().Count(), 0);
  platform::engine::StoredSettings stored = Stored();
  stored.SetString(AdvertisementSettingStorage::kKey, "null");
  EXPECT_EQ(OnDisk().Count(), 0);

  test_support::LogCapture logs;
  stored.SetString(AdvertisementSettingStorage::kKey, "{\"Deposit\":");
  auto manager = NewManager();
  EXPECT_EQ(manager->Settings().Count(), 0);
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "The advertising marks could not be read"));
  // The damaged text moves to a second key when it is read, before the manager writes again;
  // otherwise the next mark would overwrite it.
  EXPECT_FALSE(stored.GetString(AdvertisementSettingStorage::kKey).has_value());
  const std::string aside = std::string(AdvertisementSettingStorage::kKey) + ".unreadable";
  ASSERT_TRUE(stored.GetString(aside).has_value());
  EXPECT_EQ(*stored.GetString(aside), "{\"Deposit\":");

  manager->TrackEvent(AdvertisingEvent::OpenBank, {});
  EXPECT_EQ(OnDisk(), (AdvertisementSettings{{"OpenBank", "true"}}));
  // Writing no dictionary removes the key instead of storing an empty one.
  AdvertisementSettingStorage(Stored()).Write(std::nullopt);
  EXPECT_FALSE(stored.GetString(AdvertisementSettingStorage::kKey).has_value());
}

TEST_F(AdvertisementManagerTest, AManagerNeedsItsStorage) {
  try {
    AdvertisementManager manager(nullptr);
    FAIL() << "made";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "settingsStorage");
  }
}

TEST_F(AdvertisementManagerTest, FiveMinutesInGameAreTrackedOnTheMainThreadOnceForTheLastCall) {
  auto mainThread = std::make_shared<core::test::FakeMainThread>();
  auto events = std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  // The manager is not handed the queue; the timer's work finds it through this service slot,
  // which must stay filled until the timer has fired.
  const core::test::ScopedService<core::IMainThreadEvents> slot{events};
  auto manager = NewManager();
  manager->TryTrackIngameTime();
  // The second call, at minute 2, restarts the wait, so the event is due at minute 7: nothing is
  // queued at minute 6, one entry at minute 7, and nothing more ten minutes later, since the timer
  // fires once.
  timers.Advance(std::chrono::minutes(2));
  manager->TryTrackIngameTime();  // the first timer is disposed
  timers.Advance(std::chrono::minutes(4));
  EXPECT_EQ(events->Pending(), 0u);
  timers.Advance(std::chrono::minutes(1));
  EXPECT_EQ(events->PendingTags(),
            std::vector<std::string>{"AdvertisementManager.TryTrackIngameTime"});
  console.Take();
  events->Drain();
  EXPECT_THAT(console.Take(), ElementsAre("Event [Name=FiveMinutsInGame] was tracked"));
  timers.Advance(std::chrono::minutes(10));
  EXPECT_EQ(events->Pending(), 0u);
}

TEST(FirstLaunchBinaryTest, ReadsTheLocalUtcAndUnspecifiedForms) {
  const base::ScopedClockOverride clock{base::Ticks{0}, 0, kZone};
  const base::DateTime utc(2026, 5, 10, 21, 30, 0, base::DateTimeKind::Utc);
  // 21:30 UTC on May 10 is 0:30 local on May 11. The number still holds the UTC instant, and
  // reading it back adds the zone's three hours.
  const int64_t local = ToFirstLaunchBinary(utc);
  ASSERT_TRUE(FromFirstLaunchBinary(local));
  EXPECT_EQ(*FromFirstLaunchBinary(local), base::DateTime(2026, 5, 11, 0, 30, 0));
  EXPECT_EQ(FromFirstLaunchBinary(local)->Kind(), base::DateTimeKind::Local);

  // Bit 62 alone marks the UTC form, whose ticks come back unshifted; ticks with neither bit set
  // are read as of unspecified kind.
  const auto utcForm =
      static_cast<int64_t>(static_cast<uint64_t>(utc.Ticks()) | (uint64_t{1} << 62));
  EXPECT_EQ(FromFirstLaunchBinary(utcForm)->Kind(), base::DateTimeKind::Utc);
  EXPECT_EQ(FromFirstLaunchBinary(utcForm)->Ticks(), utc.Ticks());
  EXPECT_EQ(FromFirstLaunchBinary(utc.Ticks())->Kind(), base::DateTimeKind::Unspecified);
  // Ticks beyond the calendar read as none.
  EXPECT_FALSE(FromFirstLaunchBinary(static_cast<int64_t>((uint64_t{1} << 62) - 1)));
}

// --- The service in front of the manager ---

class RecordingManager final : public IAdvertisementManager {
 public:
  void SetUserId(std::string_view userId) override { Note("SetUserId " + std::string(userId)); }
  void TrackEvent(AdvertisingEvent adEvent,
                  const std::map<std::string, std::string>& parameters) override {
    Note("TrackEvent " + std::string(ToString(adEvent)) + " " + std::to_string(parameters.size()));
  }
  void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) override {
    Note(firstLaunchDate ? "OnGameSessionStart date" : "OnGameSessionStart none");
  }
  void TryReportReachesLevel(int32_t level) override {
    Note("TryReportReachesLevel " + std::to_string(level));
  }
  void TryTrackIngameTime() override { Note("TryTrackIngameTime"); }

  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;

 private:
  // The two vectors grow together, so threads[i] is the thread that made calls[i]. No lock is
  // taken, so a test must join its worker thread before reading them.
  void Note(std::string call) {
    calls.push_back(std::move(call));
    threads.push_back(std::this_thread::get_id());
  }
};

TEST(AdvertisementServiceTest, EveryCallRunsTheManagersOnTheMainThreadUnderItsTag) {
  auto mainThread = std::make_shared<core::test::FakeMainThread>();
  auto events = std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  const core::test::ScopedService<core::IMainThreadEvents> slot{events};
  auto manager = std::make_shared<RecordingManager>();
  auto service = std::make_shared<AdvertisementService>(manager);
  service->Initialize().Wait();
  std::thread([&] {
    service->SetUserId("um7");
    service->TrackEvent(AdvertisingEvent::Deposit, {{"a", "b"}});
    service->OnGameSessionStart(std::nullopt);
    service->TryReportReachesLevel(12);
    service->TryTrackIngameTime();
  }).join();
  // The worker has finished, yet nothing has reached the manager: the five calls wait in the queue
  // in the order they were made.
  EXPECT_TRUE(manager->calls.empty());
  EXPECT_THAT(events->PendingTags(),
              ElementsAre("AdService.SetUserId", "AdService.TrackEvent", "AdService.OnGameStart",
                          "AdService.ReportLevel", "AdService.ReportIngameTime"));
  events->Drain();
  EXPECT_THAT(manager->calls,
              ElementsAre("SetUserId um7", "TrackEvent Deposit 1", "OnGameSessionStart none",
                          "TryReportReachesLevel 12", "TryTrackIngameTime"));
  // Drain runs the queued calls on the thread that calls it, here the test's, which plays the main
  // thread.
  for (const auto& thread : manager->threads) EXPECT_EQ(thread, std::this_thread::get_id());

  // On the main thread the call runs at once.
  service->TrackEvent(AdvertisingEvent::OpenBank, {});
  EXPECT_EQ(manager->calls.back(), "TrackEvent OpenBank 0");
  service->Uninitialize().Wait();
}

TEST(AdvertisementServiceTest, TheAppTrackingIsTheStubAndTheQueueIsRequired) {
  logging::LogManager::TryInitializeDefault();
  auto service = std::make_shared<AdvertisementService>(std::make_shared<RecordingManager>());
  EXPECT_EQ(service->AppTracking().Status(), TrackingAuthorizationStatus::Authorized);
  test_support::LogCapture logs;
  service->AppTracking().FetchStatus();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Not supported on current platform"));

  // With the slot empty, Initialize fails instead of leaving a started service whose calls have no
  // queue to go to. The failure surfaces through Wait.
  const core::test::ScopedService<core::IMainThreadEvents> none{nullptr};
  try {
    service->Initialize().Wait();
    FAIL() << "started";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find IMainThreadEvents service.");
  }
  EXPECT_THROW(AdvertisementService(nullptr), base::ArgumentNullException);
}

TEST(AdvertisingEventTest, EveryEventIsNamedAsItsMarkIsStored) {
  const auto all = AllAdvertisingEvents();
  ASSERT_EQ(all.size(), 33u);
  // The values run from 0 without gaps in the order of the list, so an event's index is its value;
  // a new event has to keep that.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<size_t>(all[i]), i);
  EXPECT_EQ(ToString(all.front()), "BecomeDepositor");
  // The names double as keys of the stored marks, so the spelling must stay as it is: a renamed
  // event would no longer match the marks already on a device.
  EXPECT_EQ(ToString(AdvertisingEvent::FiveMinutsInGame), "FiveMinutsInGame");
  EXPECT_EQ(ToString(AdvertisingEvent::ReachLevel_20_3D), "ReachLevel_20_3D");
  EXPECT_EQ(ToString(all.back()), "HeroStarsReceived_5");
  // 33 is one past the last event, 32. A value outside the enumeration gives an empty name, not an
  // exception.
  EXPECT_EQ(ToString(static_cast<AdvertisingEvent>(33)), "");
}

}  // namespace
}  // namespace plugins
