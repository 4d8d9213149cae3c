#pragma once

// In-game notifications of the challenges: one was completed, and one was rerolled.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ChallengeCompletedNotification final : public IGameNotification {};

class ChallengeRerollNotification final : public IGameNotification {};

}  // namespace game
