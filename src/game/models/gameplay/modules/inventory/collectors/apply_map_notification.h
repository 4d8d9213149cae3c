#pragma once

// In-game notification that a treasure map was read and its location given.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ApplyMapNotification final : public IGameNotification {};

}  // namespace game
