#pragma once

// Keeps the display awake through the platform's screen facility.

#include "core/app/service.h"
#include "game/view_models/common/screen_service.h"

namespace game {

class ScreenService final : public core::Service, public IScreenService {
 public:
  ScreenService() = default;
  void NeverSleep() override;
  void SystemSetting() override;
};

}  // namespace game
