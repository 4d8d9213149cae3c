#pragma once

// In-game notification of a PvP chest that was opened with nothing left inside.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class EmptyPvpChestOpenedNotification final : public IGameNotification {};

}  // namespace game
