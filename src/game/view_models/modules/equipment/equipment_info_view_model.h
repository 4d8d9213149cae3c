#pragma once

// The hero's worn equipment as eight slot cells, the hero's battle values and the information
// panel of the selected item. Each refresh gives every equipment slot to the cell of its slot
// type; a drag highlights the cells whose slot the dragged item fits.
//
// Ownership: the owning tab holds the panel; the panel holds the tab (its cells' behaviour) weakly
// and its cells' drag hook holds the panel weakly. Threads: main thread only.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/equipment/item_info_view_model.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

namespace game {

struct SceneObjectPlace;
struct StaticData;

class EquipmentInfoViewModel : public GameplayRefreshableViewModel {
  using Cell = std::shared_ptr<IntractableInventoryItemViewModel>;

 public:
  Cell Hands = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Weapon = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Belt = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Backpack = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Head = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Body = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Legs = std::make_shared<IntractableInventoryItemViewModel>();
  Cell Feet = std::make_shared<IntractableInventoryItemViewModel>();
  std::shared_ptr<ItemInfoViewModel> ItemInfo = std::make_shared<ItemInfoViewModel>();
  core::DoubleProperty Attack;
  core::DoubleProperty WallsAttack;
  core::DoubleProperty SneakAttack;
  core::DoubleProperty Defense;
  core::IntProperty MovementSpeed;
  core::DoubleProperty AttackSpeed;
  core::BoolProperty SeparateAttacksEnabled;

  VIEW_MODEL(EquipmentInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(Hands),
             VM_FIELD(Weapon), VM_FIELD(Belt), VM_FIELD(Backpack), VM_FIELD(Head), VM_FIELD(Body),
             VM_FIELD(Legs), VM_FIELD(Feet), VM_FIELD(ItemInfo), VM_FIELD(Attack),
             VM_FIELD(WallsAttack), VM_FIELD(SneakAttack), VM_FIELD(Defense),
             VM_FIELD(MovementSpeed), VM_FIELD(AttackSpeed), VM_FIELD(SeparateAttacksEnabled))

  EquipmentInfoViewModel() = default;

  // The place and the screen the cells get at the next refresh; asks for no refresh.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace,
           const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour);

  // The location given to the cell of a slot.
  std::shared_ptr<InventoryParams> GetInventoryParam(int32_t containerId, int32_t storageId,
                                                     int32_t index, int32_t slotTypeId);

  // Highlights the cells whose slot the item at `item`'s location fits; none clears all eight.
  void HiglightCorrectItem(const std::shared_ptr<IInventoryItem>& item);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The cell of the slot type; null for a slot type without one.
  Cell CellOf(SlotTypeId slotType) const;

  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  // The static data set a bad equipment layout was reported for, so that it is reported once.
  std::weak_ptr<const StaticData> _reportedLayout;
};

}  // namespace game
