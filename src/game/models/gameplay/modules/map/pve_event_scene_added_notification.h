#pragma once

#include <cstdint>

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

// A PvE event scene appeared for the player.
struct PveEventSceneAddedNotification final : IGameNotification {
  explicit PveEventSceneAddedNotification(int32_t sceneId) : SceneId(sceneId) {}

  int32_t SceneId = 0;
};

}  // namespace game
