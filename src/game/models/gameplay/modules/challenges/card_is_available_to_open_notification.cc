/*
 * Makes the notification from a card by passing its opening time to the constructor that fixes the
 * delay.
 */
#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"

#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"

namespace game {

CardIsAvailableToOpenNotification::CardIsAvailableToOpenNotification(const DailyChallengeCard& card)
    : CardIsAvailableToOpenNotification(card.WillBeAvailableAt) {}

}  // namespace game
