/*
 * Answers questions about the device's clusters and accounts from one optional state held in
 * memory. Single lookups go from a cluster id through GetClusterBlock to a block and then to one
 * of its users, while the list builders walk the block map themselves. Block and user pointers
 * point into that state, so they must not be kept across a change that replaces it or removes the
 * block; cluster data is handed out as a copy.
 */
#include "game/models/login/auth_wrapper_readonly.h"

#include "base/format.h"

namespace game {

const ClusterBlock* AuthWrapperReadonly::GetClusterBlock(std::optional<int32_t> clusterId) const {
  if (!_state) return nullptr;
  if (!clusterId) clusterId = _state->CurrentClusterId;
  if (!clusterId) return nullptr;
  // A given id wins over the selection; with blocks 3 and 5 and 5 selected, passing 3 finds block
  // 3 and passing nothing finds block 5.
  auto it = _state->ClusterIdToBlock.find(*clusterId);
  return it == _state->ClusterIdToBlock.end() ? nullptr : &it->second;
}

std::optional<int32_t> AuthWrapperReadonly::GetCurrentClusterId() const {
  return _state ? _state->CurrentClusterId : std::nullopt;
}

std::shared_ptr<const GameCluster> AuthWrapperReadonly::GetCurrentCluster() const {
  std::optional<int32_t> id = GetCurrentClusterId();
  // Both calls are virtual, so an override changes this result, whereas GetCurrent reads the
  // selection straight from the state and does not follow one.
  return id ? GetCluster(*id) : nullptr;
}

std::shared_ptr<const GameCluster> AuthWrapperReadonly::GetCluster(int32_t id) const {
  const ClusterBlock* block = GetClusterBlock(id);
  if (!block || !block->Cluster) return nullptr;
  // The copy stays valid after the state is edited or replaced, but does not show later edits.
  return std::make_shared<const GameCluster>(*block->Cluster);
}

std::optional<std::vector<std::optional<GameCluster>>> AuthWrapperReadonly::GetClusters() const {
  if (!_state) return std::nullopt;
  std::vector<std::optional<GameCluster>> clusters;
  for (const auto& [id, block] : _state->ClusterIdToBlock) clusters.push_back(block.Cluster);
  return clusters;
}

const DeviceUser* AuthWrapperReadonly::GetCurrent() const {
  const ClusterBlock* block = GetClusterBlock();
  return block ? block->GetUserByPriority() : nullptr;
}

const DeviceUser* AuthWrapperReadonly::GetDeviceUser(int32_t clusterId) const {
  const ClusterBlock* block = GetClusterBlock(clusterId);
  return block ? block->GetUserByPriority() : nullptr;
}

const DeviceUser* AuthWrapperReadonly::GetGuest(int32_t clusterId) const {
  const ClusterBlock* block = GetClusterBlock(clusterId);
  return block && block->Guest ? &*block->Guest : nullptr;
}

int32_t AuthWrapperReadonly::GetUsersCount() const {
  return static_cast<int32_t>(GetUserClusterIds().size());
}

const ClusterBlock* AuthWrapperReadonly::GetFirstBlock() const {
  if (!_state) return nullptr;
  for (const auto& [id, block] : _state->ClusterIdToBlock) {
    // Blocks without a user are passed over, so the result need not be the first entry of the map.
    if (block.GetUserByPriority()) return &block;
  }
  return nullptr;
}

std::vector<int32_t> AuthWrapperReadonly::GetUserClusterIds() const {
  std::vector<int32_t> ids;
  if (!_state) return ids;
  for (const auto& [id, block] : _state->ClusterIdToBlock) {
    if (block.GetUserByPriority()) ids.push_back(id);
  }
  return ids;
}

std::optional<base::Dictionary<int32_t, std::vector<std::string>>>
AuthWrapperReadonly::GetUserIdsByClusters() const {
  if (!_state) return std::nullopt;
  base::Dictionary<int32_t, std::vector<std::string>> result;
  for (const auto& [id, block] : _state->ClusterIdToBlock) {
    std::vector<std::string> socialIds;
    for (const std::optional<DeviceUser>* user : {&block.Guest, &block.NonGuest}) {
      if (*user && (*user)->Credentials) {
        // A guest with id 15 and a non-guest with id 27 give "um15", "um27". The prefix must stay
        // two characters long, because AuthWrapper::TryGetSocialId skips exactly that many.
        socialIds.push_back(base::Format("um{0}", (*user)->Credentials->Id));
      }
    }
    if (!socialIds.empty()) result.Set(id, std::move(socialIds));
  }
  return result;
}

}  // namespace game
