#pragma once

// The tasks tab of the adventure-quest form: the player's pockets and backpack beside the task
// cells of the giver's quest. An item dropped or double-clicked goes to the giver's slot of the
// first required item of its type, only what is still missing; put all supplies every missing
// item the player carries. A drop onto the player's own inventory takes the whole stack back.
//
// Threads: main thread only. Gestures read the model under a read guard and start their local
// commands after releasing it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_actual_tasks_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

struct SceneObjectPlace;

class AdventureQuestTasksTabViewModel final : public BaseInventoryViewModel {
 public:
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<AdventureQuestActualTasksViewModel> ActualTasks =
      std::make_shared<AdventureQuestActualTasksViewModel>();

  VIEW_MODEL(AdventureQuestTasksTabViewModel, BaseInventoryViewModel, VM_FIELD(Inventory),
             VM_FIELD(ActualTasks), VM_COMMAND(OnPutAllClick))

  // Keeps the place and the giver, sets up the panel and the tasks, shows put all.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t giverId,
           std::function<void()> onComplete);

  // A double click: the item goes to its task.
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A drop onto the player's inventory takes the stack there; any other drop goes to its task.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // Supplies every missing item from the backpack, then the pockets.
  void OnPutAllClick() override;

  // Whether some missing type lies in the pockets or backpack; written to the panel's put all.
  void UpdatePutAllState();

 protected:
  using BaseInventoryViewModel::MoveItem;
  // Uses one item with the player's place; its start posts the item's sound.
  void ApplyItem(const std::shared_ptr<IItemLocation>& location,
                 std::optional<int32_t> itemTypeId) override;

 private:
  void SendToTask(const std::shared_ptr<IItemLocation>& from);

  std::shared_ptr<SceneObjectPlace> _playerPlace;
  int32_t _giverId = 0;
};

}  // namespace game
