#pragma once

// Puts the login model's auth state at one cluster: `clusterId` current (none: no current
// cluster and no cluster at all) with `user` as its non-guest device user (none: no user). Other
// clusters are dropped. Under the caller's edit of the model.

#include <cstdint>
#include <optional>
#include <utility>

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"

namespace game::test {

inline void SetCurrentDeviceUser(CompositeModel& model, std::optional<DeviceUser> user,
                                 std::optional<int32_t> clusterId = 4) {
  DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
  state.ClusterIdToBlock = {};
  state.CurrentClusterId = clusterId;
  if (!clusterId) return;
  ClusterBlock& block = state.ClusterIdToBlock.Set(*clusterId, ClusterBlock());
  GameCluster cluster;
  cluster.Id = *clusterId;
  block.Cluster = cluster;
  if (user) block.NonGuest = std::move(*user);
}

}  // namespace game::test
