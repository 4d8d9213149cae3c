#pragma once

// The workbench's craft panel: the bench's crafting part (Bench) with the moves of the craft tab.
// An item goes into the bench only for the recipe the bench holds and the panel shows, and only
// as much as the bench's stack of its type has room for; put-all supplies the bench's recipe from
// the pockets and backpack; divide on a bench stack goes to the first free slot of the pockets and
// backpack; use applies one item with the player's place.
//
// Threads: main thread only; command callbacks hold the panel weakly.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/modules/crafting/bench_view_model.h"
#include "game/view_models/modules/crafting/workbench_base_view_model.h"

namespace game {

class WorkbenchCraftViewModel : public WorkbenchBaseViewModel {
 public:
  std::shared_ptr<BenchViewModel> Bench = std::make_shared<BenchViewModel>();

  VIEW_MODEL(WorkbenchCraftViewModel, WorkbenchBaseViewModel, VM_FIELD(Bench))

  WorkbenchCraftViewModel() = default;

  // A selected bench stack is split towards the pockets and backpack; any other stack as the
  // base divides it.
  void OnDivideClick() override;
  // Supplies the bench's recipe from the pockets and backpack; a press while the supply runs does
  // nothing.
  void OnPutAllClick() override;
  // Also binds Bench to the bench, with this panel as its cells' behaviour.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t sceneObjectId,
           const std::shared_ptr<IInventory>& inventory) override;

  // Whether the bench takes an item of the type now: the bench holds a recipe, the panel shows it
  // and the type is one of its ingredients.
  bool CanSendItemToBench(core::GuardRef<IGameplayModelReadonly> guard,
                          int32_t sendingItemTypeId) const;
  // Writes the inventory panel's put-all state.
  void CanPutAnyIngredient();

 protected:
  void ApplyItem(const std::shared_ptr<IItemLocation>& location,
                 std::optional<int32_t> itemTypeId) override;
  void SendItemToWorkbench(core::GuardRef<IGameplayModelReadonly> guard,
                           const std::shared_ptr<IItemLocation>& fromItemLocation,
                           const std::shared_ptr<IItemLocation>& toLocation) override;
  void HighlightCorrectIngredient(const std::shared_ptr<IInventoryItem>& item) override;

 private:
  bool _putAllRunning = false;
};

}  // namespace game
