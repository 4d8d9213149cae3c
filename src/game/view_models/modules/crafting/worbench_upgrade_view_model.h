#pragma once

// The upgrade tab of a bench form: an upgrade panel of type T (an UpgradeViewModel) and, while
// the tab is shown, the moving behaviour of the pockets and backpack panel, so that a dropped or
// double-tapped stack goes into the building's Upgrade slots, as much of it as the upgrade still
// lacks, and put-all supplies the whole upgrade. A target in the player's inventory moves the
// stack there.
//
// The moves are compiled once (UpgradeScreenMoves); the template only holds the panel.
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/crafting/upgrade_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

// The moves of an upgrade screen over one building of the current scene.
struct UpgradeScreenMoves {
  // Into the player's inventory when the target lies there, else into the building.
  static void MoveItemTo(core::GuardRef<IGameplayModelReadonly> guard,
                         const IStaticDataService& statics, int32_t buildingId,
                         const std::shared_ptr<SceneObjectPlace>& playerPlace,
                         const IInventory* inventory, const IItemLocation& from,
                         const IItemLocation* to);
  // MoveItemCmd from `from` into the target slot of the player's container, unchecked.
  static void SendItemToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                                  const std::shared_ptr<SceneObjectPlace>& playerPlace,
                                  const IItemLocation& from, const IItemLocation& to);
  // PutItemCmd into the building's Upgrade slots of what the upgrade still lacks of the moved
  // item's type, at most the stack; nothing while put-all is off, for a building without a next
  // level, for a type the upgrade does not take, or when the requirement is already met.
  static void SendItemToUpdateStorage(core::GuardRef<IGameplayModelReadonly> guard,
                                      const IStaticDataService& statics, int32_t buildingId,
                                      const std::shared_ptr<SceneObjectPlace>& playerPlace,
                                      const IInventory* inventory, const IItemLocation& from);
  // Whether the player carries an upgrade ingredient of which the building holds less than
  // required.
  static bool CanPutAnyIngredient(core::GuardRef<IGameplayModelReadonly> guard,
                                  const IStaticDataService& statics, int32_t buildingId);
  // Follows the building's storage, so that a supply made elsewhere updates put-all.
  static void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                        core::GuardRef<IGameplayModelReadonly> guard,
                        const IStaticDataService& statics, int32_t buildingId);
  // SupplyItemsForUpgradeCmd for the building.
  static void SupplyAll(int32_t buildingId, const std::shared_ptr<SceneObjectPlace>& playerPlace);
};

template <class T>
class WorbenchUpgradeViewModel : public BaseInventoryViewModel {
  static_assert(std::is_base_of_v<UpgradeViewModel, T>, "T is an upgrade panel");

 public:
  std::shared_ptr<T> BenchUpgrade = std::make_shared<T>();

  VIEW_MODEL(WorbenchUpgradeViewModel, BaseInventoryViewModel, VM_FIELD(BenchUpgrade))

  WorbenchUpgradeViewModel() = default;

  // Binds the screen and its panel to the building and takes the inventory panel over.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t benchId,
           std::function<void()> onCompleteUpdate, const std::shared_ptr<IInventory>& inventory) {
    _playerPlace = std::move(playerPlace);
    const bool otherBuilding = _objectId != benchId;
    _objectId = benchId;
    BaseInventory = inventory;
    const auto self = WeakFrom(this).lock();
    if (inventory) inventory->Set(_playerPlace, self);
    BenchUpgrade->Set(benchId, self, std::move(onCompleteUpdate));
    if (inventory) inventory->SetPutAllVisibilty(true);
    if (otherBuilding) {
      MarkAsDirtyAndResubscribe();
    } else {
      MarkAsDirty();
    }
  }

  using BaseInventoryViewModel::MoveItem;
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override {
    MoveItemTo(location, nullptr);
  }
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override {
    if (!from) return;
    auto guard = _modelService->ReadOrUseCurrent();
    const auto panel = BaseInventory.lock();
    UpgradeScreenMoves::MoveItemTo(guard, *_staticData, _objectId, _playerPlace, panel.get(), *from,
                                   to.get());
  }
  void OnPutAllClick() override { UpgradeScreenMoves::SupplyAll(_objectId, _playerPlace); }

  int32_t ObjectId() const noexcept { return _objectId; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override {
    BaseInventoryViewModel::Subscribe(subscriber, guard);
    UpgradeScreenMoves::Subscribe(subscriber, guard, *_staticData, _objectId);
  }
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    BaseInventoryViewModel::Refresh(guard);
    if (const auto panel = BaseInventory.lock()) {
      panel->SetPutAllState(
          UpgradeScreenMoves::CanPutAnyIngredient(guard, *_staticData, _objectId));
    }
  }

 private:
  int32_t _objectId = 0;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
