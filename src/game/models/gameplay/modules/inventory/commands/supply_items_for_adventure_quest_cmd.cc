/*
 * Fills a quest giver's storage with the items its adventure quest asks for, one slot for each
 * item line. Start takes the edit guard and calls Plan, which resolves the same SupplyRoute as the
 * other supply commands, finds the quest and its type, and has MoveToTaskSlot cover each line's
 * shortage. Target slots are fixed by the order of the lines, so no movement simulation is
 * involved.
 */
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

SupplyItemsForAdventureQuestCmd& SupplyItemsForAdventureQuestCmd::SetPlayerPlace(
    std::shared_ptr<SceneObjectPlace> place) {
  _playerPlace = std::move(place);
  return *this;
}

// Sends all units to the one slot given by index. With 7 remaining and stacks of 5 and 4, it plans
// moves of 5 and 2 and returns 0.
int32_t SupplyItemsForAdventureQuestCmd::MoveToTaskSlot(PlannedMoves& moves,
                                                        InventoryItemTypeId type, int32_t remains,
                                                        const InventoryStorageWrapper* from,
                                                        const InventoryStorageWrapper& to,
                                                        int32_t index) {
  // Also ends here when the storage already holds enough and the shortage is zero or negative.
  if (!from || remains <= 0) return remains;
  for (const auto& slot : from->Slots().All()) {
    if (remains < 1) break;
    const auto item = from->Items().OneAt(slot.get());
    if (!item || item->TypeId != type) continue;
    const int32_t n = std::min(remains, item->Count());
    auto move = std::make_shared<MoveItemCmd>();
    move->From(from->InventoryId(), from->Id(), slot->Index)
        .To(to.InventoryId(), to.Id(), index)
        .Count(n);
    moves.push_back(std::move(move));
    remains -= n;
  }
  return remains;
}

PlannedMoves SupplyItemsForAdventureQuestCmd::Plan(IGameplayModel& model) const {
  const SupplyRoute route = SupplyRoute::Of(model, _sceneObjectId);
  const auto data = _static->Data();
  if (!data || !route.Object->IsQuestGiver(*data)) {
    throw core::LogicException("[ {0} ] is not a quest giver.", route.Object->TypeId);
  }
  const SpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The player's model has no adventure quests.");
  const auto quest = quests->Required(*route.Object, *route.Scene);
  const auto type = data->AdventureQuests ? data->AdventureQuests->Required(quest->TypeId)
                                          : StaticAdventureQuestsData().Required(quest->TypeId);
  PlannedMoves moves;
  // Runs on across the tasks and is not reset for each: tasks with 2 lines and 1 line use slots 0,
  // 1 and 2.
  int32_t index = 0;
  for (const AdventureQuestTaskType& task : type->Tasks) {
    for (const AdventureQuestTaskType::Item& line : task.Items) {
      int32_t remains =
          line.Count - route.Storage->Items().CountOf(line.TypeId, SlotTypeId::Regular);
      // The backpack is emptied before the pockets, the reverse of SupplyItemsCmd. For a line of 8
      // with 3 in place and 4 in the backpack, the pockets are asked for 1.
      remains =
          MoveToTaskSlot(moves, line.TypeId, remains, route.Backpack.get(), *route.Storage, index);
      MoveToTaskSlot(moves, line.TypeId, remains, route.Pockets.get(), *route.Storage, index);
      // Advances for a line that needed nothing too, otherwise later lines would land in the wrong
      // slots.
      ++index;
    }
  }
  return moves;
}

void SupplyItemsForAdventureQuestCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _guards->EditOrUseCurrent();
    // If Plan throws, no move is started and neither OnOk nor OnFinished is called here.
    StartPlannedMoves(Plan(*guard.Model()), _playerPlace);
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
