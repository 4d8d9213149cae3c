#pragma once

// What the conditions of one adviser pass read alike: the hero and its level, and the player's
// pockets, backpack and equipment, found once for the pass, and the counts of the item types they
// hold, summed once at the first count asked. A pass borrows the model; make it under the guard
// (read or edit) that the whole pass holds, and let it go with the guard: it answers the storages
// as they were when it counted. One thread; a context carries it by pointer
// (ConditionContext::Within).
//
//   const ConditionPass pass(model);
//   const ConditionContext context = ConditionContext::Empty.Within(pass);
//   for (const auto& condition : conditions) shown = condition->Satisfied(model, context);

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

class IGameplayModelReadonly;
class InventoryStorageWrapperReadonly;
class IUserHeroWrapperReadonly;

class ConditionPass final {
 public:
  explicit ConditionPass(const IGameplayModelReadonly& model);
  ~ConditionPass();
  ConditionPass(const ConditionPass&) = delete;
  ConditionPass& operator=(const ConditionPass&) = delete;

  // The player's hero, or null; its level (0 without a hero).
  const IUserHeroWrapperReadonly* Hero() const noexcept { return _hero; }
  int32_t HeroLevel() const noexcept { return _heroLevel; }
  // The player has an inventory module.
  bool HasInventory() const noexcept { return _hasInventory; }
  // The units of the type in the pockets and the backpack, as the sum of each storage's own
  // count; with the equipment's too.
  int64_t Carried(InventoryItemTypeId type) const;
  int64_t CarriedOrWorn(InventoryItemTypeId type) const;

 private:
  // One type's units in each storage, each summed as the storage sums its own (32 bits).
  struct Counts {
    InventoryItemTypeId type{};
    int32_t pockets = 0;
    int32_t backpack = 0;
    int32_t equipment = 0;
  };
  using StoragePtr = std::shared_ptr<const InventoryStorageWrapperReadonly>;

  // The row of the type, the table made at the first call; null when no storage holds the type.
  const Counts* Find(InventoryItemTypeId type) const;
  void CountAll() const;

  const IUserHeroWrapperReadonly* _hero = nullptr;
  int32_t _heroLevel = 0;
  bool _hasInventory = false;
  StoragePtr _pockets;
  StoragePtr _backpack;
  StoragePtr _equipment;
  mutable bool _counted = false;
  mutable std::vector<Counts> _counts;  // by type, ascending
};

}  // namespace game
