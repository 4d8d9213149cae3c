#pragma once

// Fills a quest giver's task slots with the items its adventure quest asks for, from the
// player's backpack first, then the pockets: a local command that plans under the gameplay model's
// edit guard (the caller's, when it holds one) and starts the planned MoveItemCmds in order with
// the player's place. Each task item line has its own slot in the giver's storage, the line's
// index in the quest's flattened task list, so no simulation is needed.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class InventoryStorageWrapper;

class SupplyItemsForAdventureQuestCmd final : public core::WrapperLogicCmd<> {
 public:
  explicit SupplyItemsForAdventureQuestCmd(int32_t sceneObjectId)
      : WrapperLogicCmd("SupplyItemsForAdventureQuestCmd"), _sceneObjectId(sceneObjectId) {}

  SupplyItemsForAdventureQuestCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

 protected:
  void Start() override;

 private:
  // In order: the current scene, the object and its storage (Required lookups); code 0 "[ {0} ]
  // is not a quest giver." for an object of another type; the giver's quest and its static type
  // (Required lookups).
  PlannedMoves Plan(IGameplayModel& model) const;
  // Plans up to `remains` of the type from the source's stacks, in slot-list order, each into
  // slot `index` of the target; returns what is still missing. Nothing without a source.
  static int32_t MoveToTaskSlot(PlannedMoves& moves, InventoryItemTypeId type, int32_t remains,
                                const InventoryStorageWrapper* from,
                                const InventoryStorageWrapper& to, int32_t index);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModel>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  const int32_t _sceneObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
