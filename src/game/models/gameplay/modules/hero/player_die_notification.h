#pragma once

// In-game notification that the hero died: the death popup follows.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class PlayerDieNotification final : public IGameNotification {};

}  // namespace game
