#pragma once

// The signed-in player's item containers: found by id among the transports' container, the
// player's own and the scenes' (home sector, onboarding scene, PvP scene, then the PvE scenes),
// in this order, and the counter of container ids. It owns the fixed strategy lists, built once
// in the constructor, each element given the gameplay model: the item appliers, the movement
// reactors, the collectors and the placers. A new kind is a new class in its list.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/placers/item_placer.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class ISpInventoriesWrapperReadonly : public virtual IInventoriesWrapperReadonly {
 public:
  // Some applier matches `count` of the item.
  virtual bool CanApply(const InventoryItem& item, int32_t count) const = 0;
  // UserInventoriesData.NextInventoryId; InvalidOperationException without the part.
  virtual int32_t NextInventoryId() const = 0;
};

class SpInventoriesWrapper final : public SpSharedWrapper<InventoriesWrapper>,
                                   public virtual ISpInventoriesWrapperReadonly {
 public:
  SpInventoriesWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);
  ~SpInventoriesWrapper() override;

  using InventoriesWrapper::Appliers;
  using InventoriesWrapper::Reactors;

  // The container wrapper with the id, or null.
  SpInventoryWrapper* One(int32_t id) const override;
  // One, or LogicException of code 0 "Inventory with id '{0}' was not found.".
  SpInventoryWrapper& Required(int32_t id) const override;

  const std::vector<const IItemApplierReadonly*>& Appliers() const override {
    return _appliersReadonly;
  }
  const std::vector<const IMovementReactorReadonly*>& Reactors() const override {
    return _reactorsReadonly;
  }
  const std::vector<std::unique_ptr<IItemApplier>>& Appliers() override { return _appliers; }
  const std::vector<std::unique_ptr<IMovementReactor>>& Reactors() override { return _reactors; }
  const std::vector<std::unique_ptr<IItemCollector>>& Collectors() const { return _collectors; }
  const std::vector<std::unique_ptr<IItemPlacer>>& Placers() const { return _placers; }

  bool CanApply(const InventoryItem& item, int32_t count) const override;

  // The player's data part of the containers; null without one.
  UserInventoriesData* Data() const;
  int32_t NextInventoryId() const override;
  void SetNextInventoryId(int32_t value);

 protected:
  InventoryWrapper* OneImpl(int32_t id) const override;

 private:
  // One element per kind, in the order the constructor lists them.
  std::vector<std::unique_ptr<IItemApplier>> _appliers;
  std::vector<std::unique_ptr<IMovementReactor>> _reactors;
  std::vector<std::unique_ptr<IItemCollector>> _collectors;
  std::vector<std::unique_ptr<IItemPlacer>> _placers;
  std::vector<const IItemApplierReadonly*> _appliersReadonly;
  std::vector<const IMovementReactorReadonly*> _reactorsReadonly;
};

}  // namespace game
