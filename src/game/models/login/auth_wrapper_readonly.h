#pragma once

// The device's authentication state as the login model's readers see it: the device
// authentication state (none until loaded or created) and the installation's client data.
// Read under the login model's guard; nothing here waits or stores.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "game/models/common/wrapper.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_model.h"
#include "game/models/login/login_model_event.h"

namespace game {

class AuthWrapperReadonly : public Wrapper {
 public:
  // True once the authentication server accepted this run's login; never stored.
  bool IsAuthenticated() const noexcept { return _isAuthenticated; }
  bool HasState() const noexcept { return _state.has_value(); }
  // None before the state was loaded or created.
  const DeviceAuthState* State() const noexcept { return _state ? &*_state : nullptr; }
  const game::ClientData& ClientData() const noexcept { return _clientData; }

  // The block of the cluster, or of the current cluster without an id; none without state, id
  // or block.
  const ClusterBlock* GetClusterBlock(std::optional<int32_t> clusterId = std::nullopt) const;
  // The cluster selected in the state; none without state or selection.
  virtual std::optional<int32_t> GetCurrentClusterId() const;
  std::shared_ptr<const GameCluster> GetCurrentCluster() const;
  // None when no block of that id has connection data.
  virtual std::shared_ptr<const GameCluster> GetCluster(int32_t id) const;
  // One entry per block in map order (empty for a block without connection data); none without
  // state.
  std::optional<std::vector<std::optional<GameCluster>>> GetClusters() const;
  // The user by priority of the current cluster's block.
  const DeviceUser* GetCurrent() const;
  const DeviceUser* GetDeviceUser(int32_t clusterId) const;
  const DeviceUser* GetGuest(int32_t clusterId) const;
  bool HasGuest(int32_t clusterId) const { return GetGuest(clusterId) != nullptr; }
  // The blocks with a user by priority.
  int32_t GetUsersCount() const;
  const ClusterBlock* GetFirstBlock() const;
  std::vector<int32_t> GetUserClusterIds() const;
  // Per cluster the social ids of its guest, then of its non-guest (those with primary
  // credentials); clusters with neither left out; none without state.
  std::optional<base::Dictionary<int32_t, std::vector<std::string>>> GetUserIdsByClusters() const;

  // Raised when an action of the chain replaces a cluster block.
  mutable core::Event<ILoginModelReadonly> OnClusterBlockReplaced{
      "AuthWrapper.OnClusterBlockReplaced"};

 protected:
  AuthWrapperReadonly() = default;

  std::optional<DeviceAuthState> _state;
  game::ClientData _clientData;
  bool _isAuthenticated = false;
};

}  // namespace game
