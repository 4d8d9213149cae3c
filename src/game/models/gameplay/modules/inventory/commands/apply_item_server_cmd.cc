/*
 * Finds the item a request points at, checks that the player can reach the storage holding it, and
 * moves the player to the requested place. The functions keep no state of their own. A command
 * calls the lookup and the reach check while validating and the move while editing, passing the
 * same time to both so that they agree.
 */
#include "game/models/gameplay/modules/inventory/commands/apply_item_server_cmd.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {

std::shared_ptr<InventoryItem> RequiredServerAppliedItem(const IGameplayModelReadonly& model,
                                                         const ApplyItemServerIn& input) {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  // A model without containers is a broken state rather than a refused request, hence a different
  // exception type from that of the lookups below.
  if (!inventories) throw base::InvalidOperationException("The player's model has no containers.");
  return inventories->Required(input.InventoryId)
      .RequiredStorage(input.StorageId)
      ->Items()
      .RequiredAt(input.Index);
}

void ValidateServerAppliedItemReach(const IGameplayModelReadonly& model,
                                    const ApplyItemServerIn& input, base::DateTime now) {
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const std::shared_ptr<SceneObject> player = scene ? scene->Player() : nullptr;
  // A non-null player also proves that scenes and scene are set, which the code below relies on.
  if (!player) return;
  if (player->StateInfo) player->StateInfo->EnsureIsNothingWithoutNextOrAttack();
  // The requested place wins over the stored one: if the object stands at A and the request says
  // B, B is checked. With neither, place is null and the next-place check is skipped.
  const SceneObjectPlace* place = input.PlayerPlace ? input.PlayerPlace.get() : player->Place.get();
  if (place) scene->ValidateNextPlace(*player, *place, now);
  const std::shared_ptr<SceneObject> owner =
      scenes->Object(*scene, input.InventoryId, input.StorageId);
  if (!owner) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotFindSceneObject),
                               "Storage owner was not found. [ InventoryId: {0}, StorageId: {1} ]",
                               input.InventoryId, input.StorageId);
  }
  // For the player's own storage the owner is measured at the requested place too. Otherwise a
  // player going from A to B would be compared with the old place A, and the step itself would
  // count as distance to their own bag.
  scene->ValidateDistance(*player, place, *owner, owner == player ? place : nullptr);
}

UndoStatePtr<IGameplayModel> TrySetServerAppliedItemPlayerPlace(IGameplayModel& model,
                                                                const ApplyItemServerIn& input,
                                                                base::DateTime now) {
  SpScenesWrapper* scenes = model.User().Scenes();
  SpSceneWrapper* scene = scenes ? scenes->Current() : nullptr;
  // The null result means there is nothing to take back; the commands hand it straight to
  // UndoState::SaveTo.
  if (!scene || !input.PlayerPlace) return nullptr;
  // The scene gets its own copy, so the model and the command's input do not share one place
  // object.
  return UndoState::AsGameplay(scene->TrySetPlayerPlace(input.PlayerPlace->Clone(), now));
}

}  // namespace game
