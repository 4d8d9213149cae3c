#pragma once

// In-game notification queued when a daily quest becomes completed.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class DailyQuestCompletedNotification final : public IGameNotification {};

}  // namespace game
