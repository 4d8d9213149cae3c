/*
 * Checks the service that plans local notifications, hands them to the native manager as text
 * requests and keeps its plan and its group settings in local storage. Pushes enter either through
 * Schedule or through Distribute, which logs, queues the work for the main thread and fills in
 * texts before scheduling. The tests observe three places: the service's own planned list, the
 * stored records and the manager's request log, whose first entry is "init". Work that goes
 * through the main-thread events needs a Drain before its result can be seen. A second fixture
 * adds static data for the pushes whose text names a bench, a product or a reward.
 */
#include "game/view_models/modules/notifications/local/local_notification_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/session_chests/session_chest_available_notification.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_device_service.h"
#include "support/fake_main_thread.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_text_resources_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/fake_localization.h"

namespace game {
namespace {

using T = LocalNotificationTypeId;

// Runs a real service and real local settings over fakes for the clock, device, storage, texts and
// main thread. The service is built with the fixture but not initialised until Start, so a test
// can change resources or static data first.
class LocalNotificationServiceTest : public ::testing::Test {
 protected:
  // The members, the service among them, are built before this body runs, so these texts can only
  // reach the service later on. In the resource, 12 is the key of CraftingFinished and 17 that of
  // BedReady; the other types have no entry.
  LocalNotificationServiceTest() {
    localSettings->Initialize();
    resources->Set("LocalNotification",
                   R"({"12":"l10n:local/craft#label","17":"l10n:local/bed#label"})");
    localization->texts = {{"l10n:local#title", "Velmora"}, {"l10n:local/bed#label", "Bed ready"}};
  }
  ~LocalNotificationServiceTest() override {
    // Uninitialize is called only for a service that Start has initialised. It comes before both
    // records are saved as null, so the service is finished with its settings by then.
    if (started) service->Uninitialize();
    localSettings->Save(std::shared_ptr<const PlannedLocalNotificationSettings>());
    localSettings->Save(std::shared_ptr<const LocalNotificationSettings>());
  }

  void Start() {
    service->Initialize();
    started = true;
  }
  // A push of `type` with its own id, due after `delay`.
  std::shared_ptr<SimpleLocalNotification> Push(T type, int32_t id, base::TimeSpan delay) {
    // The id is passed separately from the type, so a test can plan several pushes of one type, or
    // the same id twice.
    return std::make_shared<SimpleLocalNotification>(id, type, delay);
  }
  std::vector<int32_t> PlannedIds() const {
    std::vector<int32_t> ids;
    for (const auto& entry : service->Planned()) ids.push_back(entry.Id);
    return ids;
  }
  // The planned list as the store holds it.
  std::vector<int32_t> StoredPlannedIds() const {
    // Gives an empty list both when there is no record and when the record has no list. Tests that
    // care about the difference read the record itself.
    std::vector<int32_t> ids;
    auto stored = storage->Read<PlannedLocalNotificationSettings>();
    if (stored && stored->PlannedLocalNotifications) {
      for (const auto& entry : *stored->PlannedLocalNotifications) ids.push_back(entry.Id);
    }
    return ids;
  }
  // Time of the fake clock. Finish times are compared with it exactly, which works because the
  // clock is moved by Set and not by the running test.
  base::DateTime Now() const { return time->UtcNow(); }

  test_support::LogCapture logs;
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<plugins::test::RecordingTextResourcesService> resources =
      std::make_shared<plugins::test::RecordingTextResourcesService>();
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<core::test::RecordingSettingsStorage> storage =
      std::make_shared<core::test::RecordingSettingsStorage>();
  std::shared_ptr<DynamicLocalSettingsService> localSettings =
      std::make_shared<DynamicLocalSettingsService>(storage);
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<test::RecordingPushNotificationService> push =
      std::make_shared<test::RecordingPushNotificationService>();
  std::shared_ptr<plugins::LinuxLocalNotificationManager> manager =
      std::make_shared<plugins::LinuxLocalNotificationManager>();

  // The slots stand between the fakes and the service. Members are built in this order and
  // destroyed in reverse, so the services are registered before the notification service is
  // constructed and stay so until it is gone.
  core::test::ScopedService<core::IMainThread> mainThreadSlot{mainThread};
  core::test::ScopedService<core::IMainThreadEvents> eventsSlot{events};
  core::test::ScopedService<plugins::ITextResourcesService> resourcesSlot{resources};
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  core::test::ScopedService<IDynamicLocalSettingsService> localSettingsSlot{localSettings};
  core::test::ScopedService<ITimeService> timeSlot{time};
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};
  std::shared_ptr<LocalNotificationService> service =
      std::make_shared<LocalNotificationService>(push, manager);
  // Set by Start and read by the destructor. A test that calls Uninitialize itself has to
  // initialise again, since the destructor will still uninitialise once.
  bool started = false;
};

TEST_F(LocalNotificationServiceTest, AFirstStartStoresBothRecordsAndAnExpiredPlanIsPruned) {
  // The manager is initialised by the service's constructor, before Start. This entry therefore
  // sits at index 0 of the request log in the tests below.
  EXPECT_EQ(manager->Requests(), std::vector<std::string>{"init"});
  Start();
  auto settings = storage->Read<LocalNotificationSettings>();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->Applied);
  // The disabled groups are stored as an empty list and not left out, which would compare unequal
  // here.
  EXPECT_EQ(settings->DisabledNotificationGroupIds, std::vector<int32_t>{});
  ASSERT_TRUE(storage->Read<PlannedLocalNotificationSettings>());
  EXPECT_EQ(service->GetLocalizationKeyForType(T::CraftingFinished), "l10n:local/craft#label");
  EXPECT_EQ(service->GetLocalizationKeyForType(T::BedReady), "l10n:local/bed#label");
  // A type without an entry in the text resource gives an empty key, not an error.
  EXPECT_EQ(service->GetLocalizationKeyForType(T::LocationRefreshed), "");
  EXPECT_EQ(service->Groups(), (std::vector<int32_t>{1, 2, 3}));

  service->Schedule(Push(T::BedReady, 1, base::TimeSpan::FromMinutes(5)));
  service->Schedule(Push(T::BedReady, 2, base::TimeSpan::FromDays(1)));
  service->Uninitialize();
  // The clock is moved to exactly the first push's finish time, which pins the boundary: a plan
  // due now already counts as expired. Push 2, due after a day, survives in the service's list and
  // in the stored one.
  time->Set(Now() + base::TimeSpan::FromMinutes(5));  // the first is due now
  service->Initialize();
  EXPECT_EQ(PlannedIds(), std::vector<int32_t>{2});
  EXPECT_EQ(StoredPlannedIds(), std::vector<int32_t>{2});
}

TEST_F(LocalNotificationServiceTest, ASwitchedOffGroupNeitherPlansNorSchedulesItsKinds) {
  Start();
  // LoyaltyRewardAvailable belongs to group 3, so push 5 is neither planned nor sent. BedReady
  // belongs to no group and cannot be switched off this way.
  service->Save(std::vector<int32_t>{3});
  service->Schedule(Push(T::LoyaltyRewardAvailable, 5, base::TimeSpan::FromHours(1)));
  service->Schedule(Push(T::BedReady, 6, base::TimeSpan::FromHours(1)));  // in no group
  EXPECT_EQ(PlannedIds(), std::vector<int32_t>{6});
  const auto requests = manager->Requests();
  // "init" plus one schedule request. Push 5 left no trace, so index 1 is push 6, with its hour
  // given as 3600 seconds.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], R"(schedule {"i":6,"s":1,"t":"Velmora","m":"Bed ready","ds":3600,"nt":0})")
      << requests[1];
}

TEST_F(LocalNotificationServiceTest, SavingGroupsForgetsTheirPlansAndEnablingAllKeepsTheRest) {
  Start();
  service->Schedule(Push(T::LocationRefreshed, 10, base::TimeSpan::FromHours(1)));
  service->Schedule(Push(T::UserArrivedOnLocation, 13, base::TimeSpan::FromHours(1)));
  service->Schedule(Push(T::CraftingFinished, 12, base::TimeSpan::FromHours(1)));
  // LocationRefreshed and UserArrivedOnLocation are in group 2 and CraftingFinished is not, so
  // plans 10 and 13 are dropped and 12 stays. The drop reaches the stored list as well.
  service->Save(std::vector<int32_t>{2});
  EXPECT_EQ(PlannedIds(), std::vector<int32_t>{12});
  EXPECT_EQ(StoredPlannedIds(), std::vector<int32_t>{12});
  EXPECT_EQ(service->Disabled(), std::vector<int32_t>{2});
  auto settings = storage->Read<LocalNotificationSettings>();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->Applied);
  EXPECT_EQ(settings->DisabledNotificationGroupIds, std::vector<int32_t>{2});

  // Enabling all groups again does not bring back the plans dropped above: 10 and 13 stay gone.
  // Applied remains true, because this too is a saved choice.
  service->EnableAll();
  EXPECT_TRUE(service->Disabled().empty());
  EXPECT_TRUE(storage->Read<LocalNotificationSettings>()->Applied);
  EXPECT_EQ(PlannedIds(), std::vector<int32_t>{12});
}

TEST_F(LocalNotificationServiceTest, ASavedGroupRecordIsHandedOutStoredAndSwitchesGroupsOff) {
  Start();
  LocalNotificationSettings settings;
  settings.Applied = true;
  settings.LastShownTime = base::DateTime(2026, 3, 1);
  settings.DisabledNotificationGroupIds = std::vector<int32_t>{1, 2, 3};
  // Unlike Save, which takes just the group ids, this replaces the whole record, the last shown
  // time included. Comparing the JSON text covers the serialised fields in one go.
  service->SaveSettings(settings);
  EXPECT_EQ(json::ToJsonStr(*service->Settings()), json::ToJsonStr(settings));
  EXPECT_EQ(json::ToJsonStr(*storage->Read<LocalNotificationSettings>()),
            json::ToJsonStr(settings));
  // The record is stored under this dotted name, which differs from the C++ type's name. Code that
  // looks the record up by type name depends on the exact text.
  EXPECT_EQ(storage->Saves().back().TypeName,
            "Game.ViewModels.Modules.Notifications.Local.LocalNotificationSettings");
  // With groups 1, 2 and 3 off, CraftingFinished is covered by one of them and is not planned.
  service->Schedule(Push(T::CraftingFinished, 12, base::TimeSpan::FromHours(1)));
  EXPECT_TRUE(service->Planned().empty());
}

TEST_F(LocalNotificationServiceTest, TheSameIdTwiceIsOnePlanWithTheLaterFinish) {
  Start();
  service->Schedule(Push(T::BedReady, 7, base::TimeSpan::FromHours(1)));
  service->Schedule(Push(T::BedReady, 7, base::TimeSpan::FromHours(3)));
  const auto planned = service->Planned();
  // The id identifies a plan: the second push replaces the first, so one entry is left and it
  // finishes after three hours, not one.
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned[0].FinishTime, Now() + base::TimeSpan::FromHours(3));
}

TEST_F(LocalNotificationServiceTest, TheNativeRecordTakesTheMessageOrTheTypesTextAndWholeSeconds) {
  Start();
  // `expected` is only a fragment of the request, so the cases pin the message and the seconds and
  // leave the other fields open.
  struct Case {
    const char* name;
    T type;
    std::optional<std::string> message;
    base::TimeSpan delay;
    std::string expected;
  };
  // The delay is cut to whole seconds, not rounded: 90999 ms gives 90. Two days and a second give
  // 2 * 86400 + 1 = 172801. DailyChallengesRefresh has no key in the fixture's resource, and its
  // message comes out as "[]".
  for (const Case& c : {
           Case{"own message", T::BedReady, "Come back", base::TimeSpan::FromMilliseconds(90999),
                R"("m":"Come back","ds":90)"},
           Case{"the type's text", T::BedReady, std::nullopt,
                base::TimeSpan::FromDays(2) + base::TimeSpan::FromSeconds(1),
                R"("m":"Bed ready","ds":172801)"},
           Case{"no key", T::DailyChallengesRefresh, std::nullopt, base::TimeSpan::FromSeconds(1),
                R"("m":"[]","ds":1)"},
       }) {
    SCOPED_TRACE(c.name);
    auto notification = Push(c.type, 9, c.delay);
    // An absent message makes the service fall back to the text of the push's type.
    notification->SetMessage(c.message);
    service->Schedule(notification);
    // Every case reuses id 9 and adds one request, so the last request is the one of this case.
    EXPECT_NE(manager->Requests().back().find(c.expected), std::string::npos)
        << manager->Requests().back();
  }
}

TEST_F(LocalNotificationServiceTest, TheRemindersAreOneBatchOfFiveAndReplaceTheEarlierOnes) {
  Start();
  // Called twice on purpose: the second batch must replace the first, leaving five plans instead
  // of ten.
  service->ScheduleRegular();
  service->ScheduleRegular();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Plan regular notification for reactivating user"));
  const auto planned = service->Planned();
  ASSERT_EQ(planned.size(), 5u);
  const std::vector<std::pair<int32_t, int64_t>> expected = {
      {LocalNotificationFlags::ReactivateUserOn2Day, 2},
      {LocalNotificationFlags::ReactivateUserOn3Day, 3},
      {LocalNotificationFlags::ReactivateUserOn5Day, 5},
      {LocalNotificationFlags::ReactivateUserOn7Day, 7},
      {LocalNotificationFlags::ReactivateUserOn28Day, 28}};
  // The reminders come in order of their day. Their ids are taken from LocalNotificationFlags,
  // while their type ids are simply 0 to 4, so the two numberings must not be mixed up.
  for (size_t i = 0; i < planned.size(); ++i) {
    EXPECT_EQ(planned[i].Id, expected[i].first);
    EXPECT_EQ(static_cast<int32_t>(planned[i].TypeId), static_cast<int32_t>(i));
    EXPECT_EQ(planned[i].FinishTime, Now() + base::TimeSpan::FromDays(expected[i].second));
  }
  const auto requests = manager->Requests();
  // "init" and one scheduleMultiple per call: each batch is a single request, and the repeat sends
  // no separate cancels.
  ASSERT_EQ(requests.size(), 3u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(requests[1].rfind("scheduleMultiple [", 0), 0u) << requests[1];
}

TEST_F(LocalNotificationServiceTest,
       DistributingRoutesOnTheMainThreadAndAsksForPermissionOffAndroid) {
  Start();
  struct Case {
    const char* name;
    plugins::DeviceType device;
    bool registered;
    // How many permission requests one Distribute should cause: one on iOS while push is not
    // registered, none once it is, and none on Android.
    size_t permissionRequests;
  };
  for (const Case& c : {Case{"ios, not registered", plugins::DeviceType::IOS, false, 1},
                        Case{"ios, registered", plugins::DeviceType::IOS, true, 0},
                        Case{"android", plugins::DeviceType::Android, false, 0}}) {
    SCOPED_TRACE(c.name);
    device->facts.deviceType = c.device;
    push->SetRegistered(c.registered);
    // Both logs keep growing over the cases, so their sizes are noted here and only the difference
    // is checked.
    const size_t before = push->Calls().size();
    const size_t scheduled = manager->Requests().size();
    // Distribute is called from another thread and joined at once, so its event is surely queued
    // before the checks. Until the main thread drains, the manager must have received nothing.
    std::thread([this] {
      service->Distribute(std::make_shared<BedReadyLocalNotification>());
    }).join();
    EXPECT_EQ(manager->Requests().size(), scheduled);
    EXPECT_EQ(events->PendingTags(),
              std::vector<std::string>{"LocalNotificationsService.Distribute"});
    // Two drains, so that an event queued while the first one runs gets its turn as well.
    events->Drain();
    events->Drain();
    EXPECT_EQ(manager->Requests().size(), scheduled + 1);
    EXPECT_EQ(push->Calls().size() - before, c.permissionRequests);
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Try schedule BedReady notification."));
  // A null push is logged as an error and dropped, without a drain and without throwing. Schedule
  // treats null differently and throws ArgumentNullException.
  service->Distribute(nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Try schedule empty notification."));
}

TEST_F(LocalNotificationServiceTest, CancelsGoToTheManagerAndAMissingPushIsAnArgumentError) {
  Start();
  // No plan has id 7, yet the cancel is still passed on to the manager.
  service->Cancel(7);
  service->CancelAll();
  const auto requests = manager->Requests();
  // Compares just the last two requests and so skips "init". Both iterators have to come from the
  // same vector, which the local copy ensures.
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
            (std::vector<std::string>{"cancel 7", "clear"}));
  EXPECT_THROW(service->Schedule(nullptr), base::ArgumentNullException);
}

TEST_F(LocalNotificationServiceTest, EveryPushThatKeepsItsOwnTextIsPlannedAndScheduled) {
  Start();
  // One push of each listed kind, held by the common base type. Most of them have no text in the
  // fixture's resource, and that must not stop them from being planned.
  const std::shared_ptr<BaseLocalNotification> pushes[] = {
      Push(T::ReactivateUserOn2Day, 3, base::TimeSpan::FromDays(2)),
      std::make_shared<BedReadyLocalNotification>(),
      std::make_shared<UserArrivedOnLocationNotification>(base::TimeSpan::FromHours(1)),
      std::make_shared<UserLocationsRefreshNotification>(base::TimeSpan::FromHours(2)),
      std::make_shared<EventAddedLocalNotification>(),
      std::make_shared<LocationsRefreshDailyLocalNotification>(),
      std::make_shared<DailyChallengesRefreshNotification>(),
      std::make_shared<SessionChestAvailableNotification>(base::TimeSpan::FromMinutes(30)),
      std::make_shared<CardIsAvailableToOpenNotification>(Now() + base::TimeSpan::FromHours(3)),
      std::make_shared<ChallengeCardDailyNotification>(),
      std::make_shared<NewMissionAvailableNotification>(base::TimeSpan::FromHours(4)),
      std::make_shared<AllianceMissionExpireSoonNotification>(7, base::TimeSpan::FromHours(11)),
      std::make_shared<NewFactionEventAvailableNotification>(base::TimeSpan::FromHours(5)),
      std::make_shared<FactionEventExpireSoonNotification>(8, base::TimeSpan::FromHours(2)),
  };
  for (const auto& push : pushes) {
    SCOPED_TRACE(ToString(push->TypeId()));
    const size_t before = manager->Requests().size();
    service->Distribute(push);
    events->Drain();
    events->Drain();
    // Exactly one request per push: none is dropped and none is sent twice.
    EXPECT_EQ(manager->Requests().size(), before + 1);
    const auto planned = PlannedIds();
    // Looks for the push's own id in the plan instead of counting entries, since a push with an id
    // already planned would replace the older one.
    EXPECT_NE(std::find(planned.begin(), planned.end(), push->Id()), planned.end());
  }
}

TEST_F(LocalNotificationServiceTest, AMalformedTextResourceIsLoggedAndLeavesNoKeys) {
  // Replaces the fixture's valid resource before Start. The broken text must not make initialising
  // fail: the service runs on, with an empty key for every type asked here.
  resources->Set("LocalNotification", "{not json");
  Start();
  EXPECT_EQ(service->GetLocalizationKeyForType(T::CraftingFinished), "");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "LocalNotification"));
}

// The reminders planned off the main thread while the main thread plans pushes: every plan is
// kept, and the store ends with the latest list.
TEST_F(LocalNotificationServiceTest, RemindersFromAnotherThreadRacingMainThreadPlansLoseNothing) {
  Start();
  std::thread reminders([this] {
    for (int i = 0; i < 20; ++i) service->ScheduleRegular();
  });
  for (int i = 0; i < 20; ++i) {
    // The ids run from 100 to 119, all different, so no push replaces another. Together with the
    // five reminders, which replace themselves on each of the 20 rounds, that makes 25.
    service->Schedule(Push(T::BedReady, 100 + i, base::TimeSpan::FromHours(1)));
  }
  // The join comes before the drain, so snapshots queued by the other thread are in the queue when
  // it is emptied. Draining first could leave the store with an older list.
  reminders.join();
  events->Drain();
  EXPECT_EQ(service->Planned().size(), 25u);
  EXPECT_EQ(StoredPlannedIds().size(), 25u);
}

// Forgetting deletes both stored records, and the snapshots queued before it never write them
// back; a push planned afterwards starts a new list.
TEST_F(LocalNotificationServiceTest, ForgettingTheRecordsDeletesBothAndDropsEarlierSnapshots) {
  Start();
  // Empties the queue of what starting put there, so the snapshots still waiting when the records
  // are forgotten come from the two calls below.
  events->Drain();
  service->Save(std::vector<int32_t>{3});
  service->Schedule(Push(T::BedReady, 6, base::TimeSpan::FromHours(1)));  // snapshots queued
  ASSERT_TRUE(service->PlannedSettings());
  service->ForgetRecords();
  // Both records are gone from the service at once, before any drain.
  EXPECT_FALSE(service->PlannedSettings());
  EXPECT_FALSE(service->Settings());
  // Runs the snapshots queued before ForgetRecords. If they still wrote, the deleted records would
  // be back in storage.
  events->Drain();
  EXPECT_FALSE(storage->Read<PlannedLocalNotificationSettings>());
  EXPECT_FALSE(storage->Read<LocalNotificationSettings>());

  service->Schedule(Push(T::BedReady, 7, base::TimeSpan::FromHours(1)));
  events->Drain();
  // Only push 7 is stored. Push 6, planned before the records were forgotten, must not return with
  // the new list.
  EXPECT_EQ(StoredPlannedIds(), std::vector<int32_t>{7});
  ASSERT_TRUE(service->PlannedSettings());
  EXPECT_EQ(service->PlannedSettings()->PlannedLocalNotifications->size(), 1u);
}

// The pushes whose text the distributor fills in: a bench's crafting (the bench's and the
// product's names) and a loyalty reward (the reward's name, or the push's own key without one).
class LocalNotificationTextsTest : public LocalNotificationServiceTest {
 protected:
  // Runs after the base constructor and replaces its resource and texts as a whole, so BedReady
  // has no key in this fixture. The {0} and {1} in the texts are filled with names by the
  // distributor.
  LocalNotificationTextsTest() {
    resources->Set("LocalNotification",
                   R"({"12":"l10n:local/craft#label","16":"l10n:local/loyalty#label"})");
    localization->texts = {{"l10n:local#title", "Velmora"},
                           {"l10n:local/craft#label", "{0} finished {1}"},
                           {"l10n:local/loyalty#label", "Claim your {0}"},
                           {"l10n:local/loyalty-soon#label", "A reward waits"}};
  }
  // Distributes `push` from the main thread and answers the message the manager was given.
  std::string ScheduledMessage(const std::shared_ptr<ILocalNotification>& push) {
    const size_t before = manager->Requests().size();
    service->Distribute(push);
    events->Drain();
    events->Drain();
    const auto requests = manager->Requests();
    // "none" means the push did not lead to exactly one new request, as when it is dropped for
    // unknown rows or a disabled group.
    if (requests.size() != before + 1) return "none";
    const std::string& request = requests.back();
    // The marker is five characters long, so the text starts at start + 5 and runs to the next
    // quote. For `"m":"Hey"` the quote is at start + 8, giving 8 - 5 = 3 characters. A message
    // containing a quote would be cut there.
    const size_t start = request.find(R"("m":")");
    if (start == std::string::npos) return "no message";
    const size_t end = request.find('"', start + 5);
    return request.substr(start + 5, end - start - 5);
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Being a member of the derived fixture, this slot is filled after the service is constructed
  // and emptied before the base destructor uninitialises it. The service can therefore rely on
  // static data only in between.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
};

TEST_F(LocalNotificationTextsTest, ACraftingPushAndItsReminderNameTheBenchAndTheProduct) {
  statics->Set(test::ServedStaticData());
  Start();
  auto finished = std::make_shared<CraftingFinishedLocalNotification>(1, 11);
  finished->Delta(base::TimeSpan::FromMinutes(10));
  auto reminder = std::make_shared<CraftingFinishedReminderLocalNotification>(1, 11);
  // The bench's name fills {0} and the product's fills {1}. Both appear as keys because the
  // fixture's texts have no entry for them.
  EXPECT_EQ(ScheduledMessage(finished), "object.player.name finished item.stone_axe.name");
  EXPECT_EQ(ScheduledMessage(reminder), "object.player.name finished item.stone_axe.name");
  EXPECT_FALSE(finished->Message()) << "the model's record is left as it was";
  // An unknown bench, an unknown product, and both: one missing row is enough to drop the push.
  const std::pair<int32_t, int32_t> unknownRows[] = {{999, 11}, {1, 998}, {999, 998}};
  for (const auto& [bench, item] : unknownRows) {
    SCOPED_TRACE(std::to_string(bench) + " " + std::to_string(item));
    EXPECT_EQ(ScheduledMessage(std::make_shared<CraftingFinishedLocalNotification>(bench, item)),
              "none");
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "not scheduled: not in static data"));
  }
  // The two plans are the crafting push and its reminder, which have different ids although they
  // name the same bench and product.
  EXPECT_EQ(PlannedIds().size(), 2u) << "a push naming rows static data lacks is not planned";
}

TEST_F(LocalNotificationTextsTest, ALoyaltyPushNamesItsRewardOrLocalisesItsOwnKey) {
  // Program 4 has one iteration with a single step, whose reward is chest 700, named "Wooden
  // chest". Step 0 therefore has a reward, while step 5 lies past the end.
  statics->Set(
      test::ReadStaticData(R"({"lp":{"t":[{"i":4,"r":[{"i":1,"s":[{"r":{"c":{"r":700}}}]}]}]},)"
                           R"("ru":{"i":[{"i":700,"s":false,"n":{"c":"Wooden chest"}}]}})"));
  Start();
  const auto reachable = json::FromJsonStr<LoyaltyProgram>(R"({"t":4,"a":{"i":1,"d":{"a":0}}})");
  auto morning = std::make_shared<LoyaltyRewardMorningNotification>(*reachable, false);
  EXPECT_EQ(morning->GetRewardName(), "Wooden chest");
  EXPECT_EQ(ScheduledMessage(morning), "Claim your Wooden chest");

  // Past the iteration's steps without a next iteration: no reward, the push's own key.
  const auto past = json::FromJsonStr<LoyaltyProgram>(R"({"t":4,"a":{"i":1,"d":{"a":5}}})");
  auto evening = std::make_shared<LoyaltyRewardEveningNotification>(*past, false);
  // The push's message is itself a localisation key. Without a reward name it is localised and
  // used in place of the type's "Claim your {0}".
  evening->SetMessage("l10n:local/loyalty-soon#label");
  EXPECT_EQ(evening->GetRewardName(), "");
  EXPECT_EQ(ScheduledMessage(evening), "A reward waits");

  // Switching off group 3 stops a push that was scheduled without trouble a moment ago, so the
  // groups are checked on every call.
  service->Save(std::vector<int32_t>{3});
  EXPECT_EQ(ScheduledMessage(morning), "none") << "the Reward group is off";
}

TEST_F(LocalNotificationTextsTest, APaidRewardNamesItsGoodWithTheStarsOfItsLevel) {
  // The paid program's first step gives a static chest of one good: 5001 is the blueprint of
  // recipe 3 (level 2), 5002 the knife of level 1, 5003 the knife's first level, 5004 crystals.
  struct PaidCase {
    int32_t good;
    const char* name;
  };
  // The stars are counted differently for the two kinds. Recipe 3 follows 2, which follows 1, and
  // its blueprint shows three stars; knife 902 follows only 901 and shows one, while 901 shows
  // none. Crystals have no level and take the name from their own row.
  const PaidCase cases[] = {{5001, "Saw plan (\u2605\u2605\u2605)"},
                            {5002, "Knife (\u2605)"},
                            {5003, "Knife"},
                            {5004, "Crystals"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables are rebuilt for each case with its good inside chest 701, the reward of program
    // 3's first step. From the good the name is found through its row, which points to an item for
    // 5001 to 5003 and carries its own name for 5004.
    statics->Set(test::ReadStaticData(
        R"({"lp":{"t":[{"i":3,"s":[{"r":{"c":{"r":701}}}]}]},)"
        R"("ru":{"i":[{"i":701,"s":true,"r":[{"r":1,"c":[{"i":)" +
        std::to_string(c.good) +
        R"(,"c":1}]}]}]},)"
        R"("d":{"i":[{"i":5001,"v":{"i":450001}},{"i":5002,"v":{"i":902}},{"i":5003,"v":{"i":901}},)"
        R"({"i":5004,"n":{"c":"Crystals"},"r":{"r":{}}}]},)"
        R"("i":{"i":[{"i":450001,"b":{"b":1},"n":{"c":"Saw plan"}},{"i":901,"x":902,"n":{"c":"Knife"}},)"
        R"({"i":902,"p":901,"n":{"c":"Knife"}}],"s":[]},)"
        R"("cr":{"r":[{"d":1,"r":11},{"d":2,"r":11,"p":1},{"d":3,"r":11,"p":2,"u":{"b":[1]}}]}})"));
    const auto program = json::FromJsonStr<LoyaltyProgram>(R"({"t":3})");
    // The name is worked out by the notification from static data alone, so this test needs no
    // Start, and the fixture's destructor then skips Uninitialize.
    EXPECT_EQ(LoyaltyRewardMorningNotification(*program, false).GetRewardName(), c.name);
  }
}

}  // namespace
}  // namespace game
