/*
 * Computes the reminder's delay afresh at each read, through the next-day helper of the map
 * notifications.
 */
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"

#include "game/models/gameplay/modules/map/map_local_notifications.h"

namespace game {

base::TimeSpan ChallengeCardDailyNotification::Delay() const {
  return DelayToNextDayLocalTime(*Time, 11, 5);
}

}  // namespace game
