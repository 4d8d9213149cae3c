#pragma once

// The panel of an iterative workstation beside the player's pockets and backpack: the assembly
// (AssembleItem, which upgrades the workstation by itself once everything is placed), add-all and
// the difficulty bonus of the workstation now and after its upgrade. It is the moving behaviour of
// the inventory cells and of the ingredient cells: a double tap or a drop onto an ingredient puts
// what the assembly still lacks of the stack's type into the workstation's storage; a drop onto a
// slot elsewhere moves the stack there. Nothing moves back out of the workstation here.
//
// The transport form embeds the same panel for a stable being assembled and calls Set on every
// switch to its tab.
// Threads: main thread only; command callbacks hold the panel weakly.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/crafting/assemble_item_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

struct SceneObjectType;

class IterativeCraftViewModel : public BaseInventoryViewModel {
 public:
  std::shared_ptr<AssembleItemViewModel> AssembleItem = std::make_shared<AssembleItemViewModel>();
  core::BoolProperty CanAddAll;
  core::IntProperty CurrentDifficultyBonus;
  core::IntProperty DifficultyBonusAfterUpgrade;
  core::BoolProperty HasDifficultyBonus;

  VIEW_MODEL(IterativeCraftViewModel, BaseInventoryViewModel, VM_FIELD(AssembleItem),
             VM_FIELD(CanAddAll), VM_FIELD(CurrentDifficultyBonus),
             VM_FIELD(DifficultyBonusAfterUpgrade), VM_FIELD(HasDifficultyBonus),
             VM_COMMAND(OnAddAllClick))

  IterativeCraftViewModel() = default;

  // Binds the panel to the workstation and takes the inventory panel over; the action runs when
  // the server has accepted the assembly's upgrade. May be called again for the same object.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t objectId,
           std::function<void()> onCompleteUpdate, const std::shared_ptr<IInventory>& inventory);

  // Supplies every missing ingredient from the pockets and backpack; a press while the supply
  // runs does nothing.
  void OnAddAllClick();

  using BaseInventoryViewModel::MoveItem;
  // Towards the assembly.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // Towards the assembly when `to` is the workstation's storage, else the plain move to `to`.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;

  // The highest difficulty of the PvE scene types that require the type; without one, the lowest
  // difficulty of those requiring its next level minus 1; else (or without a next level) 0.
  int32_t DifficultyBonus(const SceneObjectType& objectType) const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  // Whether the player carries an ingredient of which the workstation holds less than required.
  bool CanMoveAll(core::GuardRef<IGameplayModelReadonly> guard) const;
  // PutItemCmd of what the assembly still lacks of the stack's type, at most the stack.
  void SendItemToAssembly(core::GuardRef<IGameplayModelReadonly> guard,
                          const std::shared_ptr<IItemLocation>& location);

 private:
  void UpdateDifficultyBonus();

  int32_t _objectId = 0;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  bool _addAllRunning = false;
};

}  // namespace game
