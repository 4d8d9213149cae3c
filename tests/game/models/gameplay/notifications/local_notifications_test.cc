/*
 * Checks the pushes the game plans on the device: their ids, types and delays, and how they are
 * scheduled and cancelled. A push works out its delay from the corrected time service and, for the
 * daily ones, the device's zone as well, so the tests set both clocks by hand. Schedule and Cancel
 * end in a recording service whose call list is compared. The location refresh also consults the
 * saved list of planned pushes, and the last test compares the flags from which ids are built.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/session_chests/session_chest_available_notification.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/player_module_services.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;

class LocalNotificationsTest : public ::testing::Test {
 protected:
  // Both fakes are declared before the scoped services that are initialised from them. The tests
  // keep these pointers to move the clock and to read the recorded calls.
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingLocalNotificationService> service =
      std::make_shared<test::RecordingLocalNotificationService>();

 private:
  core::test::ScopedService<ITimeService> _time{time};
  core::test::ScopedService<ILocalNotificationService> _service{service};
};

TEST_F(LocalNotificationsTest, SignInPushesHaveTheirIdsTypesAndDelaysFromTheCorrectedClock) {
  // The device is two hours ahead of UTC; the corrected clock differs from the device's.
  base::ScopedClockOverride clock(base::Ticks{0}, DateTime(2026, 12, 29, 3, 0, 0).Ticks(),
                                  std::chrono::hours(2));
  // Seven hours after the device's own 03:00 UTC. Counted from the device clock, the daily refresh
  // below would be 37 h 15 min away, so the expected 30 h 15 min shows that the corrected clock is
  // used.
  time->Set(DateTime(2026, 12, 29, 10, 0, 0));

  auto event = std::make_shared<EventAddedLocalNotification>();
  EXPECT_EQ(event->Id(), 33554440);
  EXPECT_EQ(event->TypeId(), LocalNotificationTypeId::CaravanEventNotification);
  EXPECT_EQ(event->Delay(), TimeSpan::FromHours(72));

  // 18:15 device time of the next UTC date: 16:15 UTC on 30 December.
  auto locations = std::make_shared<LocationsRefreshDailyLocalNotification>();
  EXPECT_EQ(locations->Id(), 33554444);
  EXPECT_EQ(locations->TypeId(), LocalNotificationTypeId::LocationRefreshed);
  EXPECT_EQ(locations->Delay(), TimeSpan::FromHours(30) + TimeSpan::FromMinutes(15));
  // Read again later, the delay follows the clock.
  time->Set(DateTime(2026, 12, 29, 23, 0, 0));
  // From 23:00 UTC to the same 16:15 UTC on 30 December. The device's local date is already the
  // 30th here, yet the target does not move on to the 31st.
  EXPECT_EQ(locations->Delay(), TimeSpan::FromHours(17) + TimeSpan::FromMinutes(15));

  auto challenges = std::make_shared<DailyChallengesRefreshNotification>();
  EXPECT_EQ(challenges->Id(), 33554451);
  EXPECT_EQ(challenges->TypeId(), LocalNotificationTypeId::DailyChallengesRefresh);
  EXPECT_EQ(challenges->Delay(), TimeSpan::FromDays(1));

  // Scheduling hands the push itself to the service, without a message of its own.
  test::FakeGameplayModel model;
  event->Schedule(model);
  challenges->Schedule(model);
  EXPECT_EQ(service->Calls(), (std::vector<std::string>{"Distribute", "Distribute"}));
  ASSERT_EQ(service->Notifications().size(), 2u);
  // Compared by address: the service receives the very object that was scheduled, not a copy.
  EXPECT_EQ(service->Notifications()[0].get(), event.get());
  EXPECT_EQ(service->Notifications()[1].get(), challenges.get());
  EXPECT_FALSE(event->Message());
}

TEST_F(LocalNotificationsTest, TheDailyRefreshFiresAt1815OnTheDevicesOwnDayAfterLocalMidnight) {
  // 22:00 UTC on a device at UTC+3 is 01:00 of the next local day: 18:15 that same local day.
  base::ScopedClockOverride clock(base::Ticks{0}, DateTime(2026, 12, 29, 22, 0, 0).Ticks(),
                                  std::chrono::hours(3));
  // Both clocks agree here, so the zone alone makes the difference. 18:15 at UTC+3 is 15:15 UTC on
  // 30 December, 17 h 15 min ahead; the day after the local date would give 41 h 15 min.
  time->Set(DateTime(2026, 12, 29, 22, 0, 0));
  EXPECT_EQ(std::make_shared<LocationsRefreshDailyLocalNotification>()->Delay(),
            TimeSpan::FromHours(17) + TimeSpan::FromMinutes(15));
}

TEST_F(LocalNotificationsTest, MissionCardAndFactionPushesHaveTheirIdsTypesAndDelays) {
  // The device is two hours ahead of UTC; the corrected clock differs from the device's.
  base::ScopedClockOverride clock(base::Ticks{0}, DateTime(2026, 12, 29, 3, 0, 0).Ticks(),
                                  std::chrono::hours(2));
  const DateTime now = DateTime(2026, 12, 29, 10, 0, 0);
  // The clock has to be set before the pushes are made, because the card turns its opening time
  // into a delay in its constructor.
  time->Set(now);
  using T = LocalNotificationTypeId;
  auto fromTimeLeft = std::make_shared<FactionEventExpireSoonNotification>(0x40002);
  // Delta takes the time left until the event ends, and the push is due one hour before that: 5 h
  // left give a delay of 4 h. The constructor with a TimeSpan, used in the table, takes the delay
  // itself, so 2 h stay 2 h.
  fromTimeLeft->Delta(TimeSpan::FromHours(5));
  auto card = std::make_shared<CardIsAvailableToOpenNotification>(now + TimeSpan::FromHours(3));
  auto daily = std::make_shared<ChallengeCardDailyNotification>();
  // The mission push is given the time left and fires five hours before the end: 12 h left give 7
  // h. A card without a time gets a delay of minus one second, so callers can meet a negative
  // delay. The daily card counts from 10:00 to 09:05 UTC of the next day, which is 23 h 5 min.
  struct Case {
    const char* name;
    std::shared_ptr<BaseLocalNotification> push;
    int32_t id;
    T type;
    TimeSpan delay;
  };
  // Ids: the flag with the mask's bits set, or with the low 18 bits of the object's id.
  const Case cases[] = {
      {"new mission", std::make_shared<NewMissionAvailableNotification>(TimeSpan::FromMinutes(5)),
       33816575, T::NewAllianceMissionAvailable, TimeSpan::FromMinutes(5)},
      {"new mission without a delay", std::make_shared<NewMissionAvailableNotification>(), 33816575,
       T::NewAllianceMissionAvailable, TimeSpan()},
      {"mission ends, by the time left",
       std::make_shared<AllianceMissionExpireSoonNotification>(0x40010, TimeSpan::FromHours(12)),
       0x200001F, T::AllianceMissionExpireSoon, TimeSpan::FromHours(7)},
      {"mission ends, by its id alone",
       std::make_shared<AllianceMissionExpireSoonNotification>(0x40010), 0x200001F,
       T::AllianceMissionExpireSoon, TimeSpan::FromSeconds(312)},
      {"card with a time", card, 0x2000009, T::ChallengeCardIsAvailableToOpen,
       TimeSpan::FromHours(3)},
      {"card without a time", std::make_shared<CardIsAvailableToOpenNotification>(std::nullopt),
       0x2000009, T::ChallengeCardIsAvailableToOpen, -TimeSpan::FromSeconds(1)},
      // 11:05 device time of the next UTC date: 09:05 UTC on 30 December.
      {"daily card", daily, 0x200000A, T::ChallengeCardIsAvailableToOpen,
       TimeSpan::FromHours(23) + TimeSpan::FromMinutes(5)},
      {"new faction event",
       std::make_shared<NewFactionEventAvailableNotification>(TimeSpan::FromMinutes(30)), 33816575,
       T::NewFactionEventAvailable, TimeSpan::FromMinutes(30)},
      {"faction event ends, by the delay",
       std::make_shared<FactionEventExpireSoonNotification>(0x40002, TimeSpan::FromHours(2)),
       0x2000013, T::FactionEventExpireSoon, TimeSpan::FromHours(2)},
      {"faction event ends, by the remaining time", fromTimeLeft, 0x2000013,
       T::FactionEventExpireSoon, TimeSpan::FromHours(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.push->Id(), c.id);
    EXPECT_EQ(c.push->TypeId(), c.type);
    EXPECT_EQ(c.push->Delay(), c.delay);
    EXPECT_FALSE(c.push->Message());
  }
  // The daily card follows the clock and the device's zone each time it is read: five hours
  // behind UTC, 11:05 of 30 December is 16:05 UTC.
  clock.SetLocalOffset(-std::chrono::hours(5));
  // From 10:00 on 29 December to 16:05 UTC on the 30th. The object is the one made under the old
  // offset, so neither the zone nor the target time may be stored in it.
  EXPECT_EQ(daily->Delay(), TimeSpan::FromHours(30) + TimeSpan::FromMinutes(5));
  time->Set(now + TimeSpan::FromHours(1));
  EXPECT_EQ(daily->Delay(), TimeSpan::FromHours(29) + TimeSpan::FromMinutes(5));
  // The clock has moved on by an hour, but the card still answers 3 h. A card scheduled long after
  // it was made would therefore fire late by that gap.
  EXPECT_EQ(card->Delay(), TimeSpan::FromHours(3)) << "fixed when made";
}

TEST_F(LocalNotificationsTest, TheArrivalPushCarriesItsDelayAndIsCancelledOnTheMainThread) {
  time->Set(DateTime(2026, 12, 29, 10, 0, 0));
  test::PlayerModuleServices services;
  auto arrival = std::make_shared<UserArrivedOnLocationNotification>(TimeSpan::FromSeconds(8));
  EXPECT_EQ(arrival->Id(), 33554439);
  EXPECT_EQ(arrival->TypeId(), LocalNotificationTypeId::UserArrivedOnLocation);
  EXPECT_EQ(arrival->Delay(), TimeSpan::FromSeconds(8));
  // A second object without a delay can cancel the push, since the id is the same fixed number.
  // The object is gone at the end of this statement, so the queued work must not depend on the
  // caller keeping it alive.
  std::make_shared<UserArrivedOnLocationNotification>()->Cancel();
  EXPECT_TRUE(service->Calls().empty());
  EXPECT_EQ(services.mainThread->PendingTags(),
            (std::vector<std::string>{"LocalNotification.Cancel"}));
  // Cancel only posts a task; the service is called when the main thread runs it. Before this line
  // its call list has to be empty.
  services.mainThread->Drain();
  EXPECT_EQ(service->Calls(), (std::vector<std::string>{"Cancel 33554439"}));
}

TEST_F(LocalNotificationsTest, ALocationRefreshIsPlannedOncePerDueTime) {
  time->Set(DateTime(2026, 12, 29, 10, 0, 0));
  test::PlayerModuleServices services;
  test::FakeGameplayModel model;
  // Today's 00:00 plus the delay of 2 h: 02:00 of 29 December.
  const DateTime due = DateTime(2026, 12, 29, 2, 0, 0);
  struct Case {
    const char* name;
    std::optional<DateTime> planned;  // none: no entry of this id
    bool scheduled;
  };
  // An entry at or after the due time suppresses the push; an earlier one, even by a minute,
  // belongs to a previous refresh and does not.
  const Case cases[] = {
      {"nothing planned", std::nullopt, true},
      {"planned for the due time", due, false},
      {"planned later", due + TimeSpan::FromMinutes(1), false},
      {"planned earlier", due - TimeSpan::FromMinutes(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = std::make_shared<PlannedLocalNotificationSettings>();
    settings->PlannedLocalNotifications.emplace();
    // A decoy with the same type but another id, planned a day after the due time. If entries were
    // matched by type, it would suppress the push in the first and last cases.
    settings->PlannedLocalNotifications->push_back(
        {33554444, LocalNotificationTypeId::LocationRefreshed, due + TimeSpan::FromDays(1)});
    if (c.planned) {
      settings->PlannedLocalNotifications->push_back(
          {33554438, LocalNotificationTypeId::LocationRefreshed, *c.planned});
    }
    services.localSettings->Save(settings);
    // The recording service keeps its calls from case to case, so each case counts only what it
    // adds.
    const size_t before = service->Calls().size();
    auto refresh = std::make_shared<UserLocationsRefreshNotification>(TimeSpan::FromHours(2));
    EXPECT_EQ(refresh->Id(), 33554438);
    refresh->Schedule(model);
    EXPECT_EQ(service->Calls().size() - before, c.scheduled ? 1u : 0u);
  }
  // The settings cache is process-wide: the planned list must not reach the next test.
  services.localSettings->Save(std::shared_ptr<const PlannedLocalNotificationSettings>());
}

// A push kind that fills the low bits with a number of its own owns every id of its flag; the
// fixed ids of the other kinds must fall outside all of those, and no two kinds share an id.
TEST_F(LocalNotificationsTest, NoTwoKindsOfPushCanShareAnId) {
  using F = LocalNotificationFlags;
  // These kinds put a number of their own, such as a bench type id, into the low bits, so each
  // needs the whole range under its flag.
  const std::vector<int32_t> numbered = {F::CraftingFinished, F::CraftingFinishedReminder,
                                         F::LoyaltyRewardAvailable,
                                         F::LoyaltyRewardAvailableReminder};
  // Apart from the first entry, whose id is read from a made push, these are the flag constants
  // themselves.
  const std::vector<int32_t> fixed = {
      std::make_shared<SessionChestAvailableNotification>(TimeSpan::FromMinutes(30))->Id(),
      F::ReactivateUserOn2Day,
      F::ReactivateUserOn3Day,
      F::ReactivateUserOn5Day,
      F::ReactivateUserOn7Day,
      F::ReactivateUserOn28Day,
      F::LocationRefreshed,
      F::UserArrivedOnLocation,
      F::LocationRefreshedDaily,
      F::CaravanEventNotification,
      F::ChallengeCardIsAvailableToOpen,
      F::ChallengeCardDaily,
      F::NewAllianceMissionAvailable,
      F::AllianceMissionExpireSoon,
      F::NewFactionEventAvailable,
      F::FactionEventExpireSoon,
      F::DailyChallengesRefresh,
      F::BedReady,
  };
  EXPECT_EQ(fixed[0], 33816575);
  for (size_t i = 0; i < numbered.size(); ++i) {
    SCOPED_TRACE(numbered[i]);
    // The low 18 bits of such a flag must be clear, or a number put there would merge with bits
    // already set.
    EXPECT_EQ(numbered[i] & F::IdMask, 0);
    for (size_t j = i + 1; j < numbered.size(); ++j) EXPECT_NE(numbered[i], numbered[j]);
    // Clearing the low bits of a fixed id leaves the range it lies in. If that equalled a numbered
    // flag, some number would produce exactly this id.
    for (const int32_t id : fixed) EXPECT_NE(id & ~F::IdMask, numbered[i]) << id;
  }
  for (size_t i = 0; i < fixed.size(); ++i) {
    for (size_t j = i + 1; j < fixed.size(); ++j) EXPECT_NE(fixed[i], fixed[j]) << i << " " << j;
  }
  // A bench type id beyond the low bits stays inside its kind's ids.
  for (const int32_t benchId : {0, 1, 50001, F::IdMask, F::IdMask + 7, -1}) {
    SCOPED_TRACE(benchId);
    // IdMask + 7 needs a 19th bit, and -1 has every bit set. Combined with the flag uncut, either
    // would change the high bits and leave the kind's range, so the number has to be cut to the
    // low bits first.
    EXPECT_EQ(std::make_shared<CraftingFinishedLocalNotification>(benchId, 11)->Id() & ~F::IdMask,
              F::CraftingFinished);
    EXPECT_EQ(
        std::make_shared<CraftingFinishedReminderLocalNotification>(benchId, 11)->Id() & ~F::IdMask,
        F::CraftingFinishedReminder);
  }
}

}  // namespace
}  // namespace game
