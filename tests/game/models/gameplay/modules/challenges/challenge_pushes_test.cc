// The challenges' pushes: a card's push from the card itself, and the daily card reminder at 11:05
// local time of the day after the current UTC date, on a device east of UTC.

#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/time_service.h"
#include "support/fake_time_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;

class ChallengePushesTest : public ::testing::Test {
 protected:
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();

 private:
  core::test::ScopedService<ITimeService> _time{time};
};

TEST_F(ChallengePushesTest, ACardsPushIsDueAtItsTimeOrASecondAgoWithoutOne) {
  const DateTime now(2027, 3, 1, 10, 0, 0);
  time->Set(now);
  DailyChallengeCard card;
  card.WillBeAvailableAt = now + TimeSpan::FromHours(2);
  EXPECT_EQ(CardIsAvailableToOpenNotification(card).Delay(), TimeSpan::FromHours(2));
  card.WillBeAvailableAt.reset();
  EXPECT_EQ(CardIsAvailableToOpenNotification(card).Delay(), -TimeSpan::FromSeconds(1));
}

TEST_F(ChallengePushesTest, TheDailyCardReminderFallsAt1105LocalOnTheDayAfterTheUtcDate) {
  struct Case {
    DateTime utcNow;
    TimeSpan delay;
  };
  const Case cases[] = {
      // 02:30 local on 2 March: still 1 March in UTC, so 11:05 local on 2 March (08:05 UTC).
      {DateTime(2027, 3, 1, 23, 30, 0), TimeSpan::FromHours(8) + TimeSpan::FromMinutes(35)},
      // 04:00 local on 1 March: 11:05 local on 2 March.
      {DateTime(2027, 3, 1, 1, 0, 0), TimeSpan::FromHours(31) + TimeSpan::FromMinutes(5)},
  };
  for (const Case& c : cases) {
    base::ScopedClockOverride clock(base::Ticks{0}, c.utcNow.Ticks(), std::chrono::hours(3));
    time->Set(c.utcNow);
    EXPECT_EQ(ChallengeCardDailyNotification().Delay(), c.delay) << c.utcNow.Ticks();
  }
}

}  // namespace
}  // namespace game
