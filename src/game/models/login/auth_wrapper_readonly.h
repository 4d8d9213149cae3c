#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/common/wrapper.h"
#include "game/models/login/auth_data.h"

namespace game {

// The read-only authentication state of the login model; read under the login model's guard.
class AuthWrapperReadonly : public Wrapper {
 public:
  // The cluster selected in the device's authentication state; none without state or selection.
  virtual std::optional<int32_t> GetCurrentClusterId() const = 0;
  // None when the authentication reply listed no cluster with that id.
  virtual std::shared_ptr<const GameCluster> GetCluster(int32_t id) const = 0;
};

}  // namespace game
