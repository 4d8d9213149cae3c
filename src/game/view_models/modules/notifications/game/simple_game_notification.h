#pragma once

// The generic in-game notification that screens of many kinds enqueue: a localisation key shown
// in the top banner or as a toast.

#include <string>
#include <utility>

#include "game/models/common/game_notification_service.h"

namespace game {

class SimpleGameNotification final : public IGameNotification {
 public:
  SimpleGameNotification(std::string localizationKey, bool isTop)
      : _localizationKey(std::move(localizationKey)), _isTopNotification(isTop) {}

  const std::string& LocalizationKey() const noexcept { return _localizationKey; }
  bool IsTopNotification() const noexcept { return _isTopNotification; }

 private:
  std::string _localizationKey;
  bool _isTopNotification;
};

}  // namespace game
