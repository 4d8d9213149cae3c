#pragma once

// In-game notification of a new reply of the help desk to one of the player's tickets.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class SupportAnswerNotification final : public IGameNotification {};

}  // namespace game
