#pragma once

// In-game notification that a reputation medal was handed in.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class FactionMedalUsedNotification final : public IGameNotification {};

}  // namespace game
