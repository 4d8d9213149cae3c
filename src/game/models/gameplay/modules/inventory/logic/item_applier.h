#pragma once

// The use of one item ("apply"), for one request: the slot, how many items and where the player
// stands. Validate checks the request against the read-only model; Apply then lets every
// applier of the player's list that matches the item act, at the same time and on the same
// state. Owned by the preliminary action that made it; keeps no state between uses.

#include <cstdint>
#include <memory>

#include "base/date_time.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
struct SceneObjectPlace;

namespace Logic {

class ItemApplier final {
 public:
  // `playerPlace` may be null: the player's place is then neither checked nor set.
  ItemApplier(int32_t inventoryId, int32_t storageId, int32_t slotIndex, int32_t count,
              std::shared_ptr<const SceneObjectPlace> playerPlace);

  // In order: a dead hero (351 "Item cannot be applied: hero is dead."); the container, its
  // storage, the slot and its item (their Required lookups); in a scene, the player's state
  // (nothing without next, or an attack), the player's next place and the distance between the
  // player and the storage's owner (171 "Storage owner was not found. [ InventoryId: {0},
  // StorageId: {1} ]" when no object of the scene owns it); then, for a count from 1 to the
  // stack's, the matching appliers' checks (107 when none matches), else 106.
  void Validate(const IGameplayModelReadonly& model, base::DateTime time) const;
  // After a successful Validate on the same state: the player's place set (in a scene), then
  // every matching applier, in list order.
  void Apply(IGameplayModel& model, base::DateTime time) const;

 private:
  int32_t _inventoryId;
  int32_t _storageId;
  int32_t _slotIndex;
  int32_t _count;
  std::shared_ptr<const SceneObjectPlace> _playerPlace;
};

}  // namespace Logic
}  // namespace game
