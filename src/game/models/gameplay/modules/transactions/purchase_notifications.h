#pragma once

// In-game notifications of the store: a purchase started, a purchase went through, and the
// payment service is busy with another one.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class PurchaseStartedNotification final : public IGameNotification {};

class PurchaseSuccessfulNotification final : public IGameNotification {};

class PaymentServiceIsBusyNotification final : public IGameNotification {};

}  // namespace game
