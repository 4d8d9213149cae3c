#pragma once

// In-game notification of an action refused while the hero is mounted.

#include "game/models/common/game_notification_service.h"

namespace game {

class CancelActionWhileOnMount final : public IGameNotification {};

}  // namespace game
