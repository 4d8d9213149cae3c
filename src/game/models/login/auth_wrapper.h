#pragma once

// The device's authentication state. It has no state yet before the authentication model loads
// it: no current cluster and no clusters.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/login/auth_wrapper_readonly.h"

namespace game {

class AuthWrapper final : public AuthWrapperReadonly {
 public:
  std::optional<int32_t> GetCurrentClusterId() const override { return std::nullopt; }
  std::shared_ptr<const GameCluster> GetCluster(int32_t /*id*/) const override { return nullptr; }
};

}  // namespace game
