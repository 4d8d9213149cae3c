#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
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

}  // namespace
}  // namespace game
