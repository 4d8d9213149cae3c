#pragma once

// The push that tells the player the next daily challenge card can be opened. Made from the
// card's opening time (none: the card has no time); the delay is fixed when it is made.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

struct DailyChallengeCard;

class CardIsAvailableToOpenNotification final : public BaseLocalNotification {
 public:
  // From the server-corrected now to `willBeAvailableAt`; without a time one second in the past.
  explicit CardIsAvailableToOpenNotification(std::optional<base::DateTime> willBeAvailableAt)
      : _delay(willBeAvailableAt ? *willBeAvailableAt - Time->UtcNow()
                                 : -base::TimeSpan::FromSeconds(1)) {}
  // From the card's opening time.
  explicit CardIsAvailableToOpenNotification(const DailyChallengeCard& card);

  int32_t Id() const override { return LocalNotificationFlags::ChallengeCardIsAvailableToOpen; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::ChallengeCardIsAvailableToOpen;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  base::TimeSpan _delay;
};

}  // namespace game
