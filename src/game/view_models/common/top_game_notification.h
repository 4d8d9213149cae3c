#pragma once

#include <string>
#include <utility>

#include "game/models/common/game_notification_service.h"

namespace game {

// An in-game notification shown in the top banner.
class TopGameNotification final : public IGameNotification {
 public:
  explicit TopGameNotification(std::string message) : _message(std::move(message)) {}

  const std::string& Message() const noexcept { return _message; }

 private:
  std::string _message;
};

}  // namespace game
