#pragma once

// Opens the store's rating page through the platform plugin with the build configuration's store
// id. No state. Main thread.

#include "core/app/service.h"
#include "game/view_models/common/virality_service.h"

namespace game {

class ViralityService final : public core::Service, public IViralityService {
 public:
  ViralityService() = default;

  // Utils::RateUs with the build's AppStoreId (empty without the configuration asset).
  void RateUs() override;
};

}  // namespace game
