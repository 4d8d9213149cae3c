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
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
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
  EXPECT_EQ(service->Notifications()[0].get(), event.get());
  EXPECT_EQ(service->Notifications()[1].get(), challenges.get());
  EXPECT_FALSE(event->Message());
}

TEST_F(LocalNotificationsTest, TheArrivalPushCarriesItsDelayAndIsCancelledOnTheMainThread) {
  time->Set(DateTime(2026, 12, 29, 10, 0, 0));
  test::PlayerModuleServices services;
  auto arrival = std::make_shared<UserArrivedOnLocationNotification>(TimeSpan::FromSeconds(8));
  EXPECT_EQ(arrival->Id(), 33554439);
  EXPECT_EQ(arrival->TypeId(), LocalNotificationTypeId::UserArrivedOnLocation);
  EXPECT_EQ(arrival->Delay(), TimeSpan::FromSeconds(8));
  std::make_shared<UserArrivedOnLocationNotification>()->Cancel();
  EXPECT_TRUE(service->Calls().empty());
  EXPECT_EQ(services.mainThread->PendingTags(),
            (std::vector<std::string>{"LocalNotification.Cancel"}));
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
    settings->PlannedLocalNotifications->push_back(
        {33554444, LocalNotificationTypeId::LocationRefreshed, due + TimeSpan::FromDays(1)});
    if (c.planned) {
      settings->PlannedLocalNotifications->push_back(
          {33554438, LocalNotificationTypeId::LocationRefreshed, *c.planned});
    }
    services.localSettings->Save(settings);
    const size_t before = service->Calls().size();
    auto refresh = std::make_shared<UserLocationsRefreshNotification>(TimeSpan::FromHours(2));
    EXPECT_EQ(refresh->Id(), 33554438);
    refresh->Schedule(model);
    EXPECT_EQ(service->Calls().size() - before, c.scheduled ? 1u : 0u);
  }
  // The settings cache is process-wide: the planned list must not reach the next test.
  services.localSettings->Save(std::shared_ptr<const PlannedLocalNotificationSettings>());
}

}  // namespace
}  // namespace game
