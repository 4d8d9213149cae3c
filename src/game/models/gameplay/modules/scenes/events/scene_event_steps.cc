/*
 * Carries the steps that timed scene events share: advancing an object's state, queuing its change
 * and wearing the player's items. Both equipment functions end in WearInSceneEvent, which contains
 * a failing wear so that the remaining slots still get their turn. A skipped step and a failed
 * wear are handled alike, with an error in the SceneEvents log and a forced refresh when the
 * refresh service can be pulled. Nothing is kept here but the cached logger; changes go to the
 * objects passed in and the models reached through them.
 */
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"

#include "core/app/services.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SceneEventsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneEvents");
  return log;
}

}  // namespace

void MoveToNextState(SceneObject& sceneObject) {
  StateObjectInfo* state = sceneObject.StateInfo.get();
  if (!state || !state->NextState) return;
  // The new state is read through NextState, so the pointer is cleared only afterwards. Once it is
  // cleared, a repeated call finds nothing scheduled and keeps the state.
  state->CurrentState = state->NextState->State;
  state->NextState = nullptr;
}

// Without a scenes wrapper nothing is queued, and the caller is not told.
void AnnounceSceneObject(IGameplayModel& model, const std::shared_ptr<SceneObject>& sceneObject) {
  if (SpScenesWrapper* scenes = model.User().Scenes()) scenes->OnObjectChanged.Enqueue(sceneObject);
}

void ReportSkippedSceneEventStep(std::string_view eventName, const SceneObject& sceneObject,
                                 const SceneWrapper& scene, std::string_view what) {
  SceneEventsLog().ErrorFormat(
      "{0}: object {1} ({2}) in scene {3}: {4}; a full refresh is required", eventName,
      sceneObject.Id, sceneObject.TypeId, scene.Id(), what);
  if (auto autoRefresh = core::Pull<IAutoRefresh>().Get())
    autoRefresh->SetForceRefreshRequired(true);
}

void WearInSceneEvent(SpUserWrapper& user, InventoryStorageWrapper& storage,
                      const std::shared_ptr<InventoryItem>& item, std::string_view eventName,
                      const SceneObject& sceneObject) {
  SpInventoryWrapper* inventory = user.Inventory();
  // A null item is accepted here, so both equipment functions can pass on the result of their slot
  // lookup unchecked.
  if (!inventory || !item || !item->EquipmentInfo || !item->EquipmentInfo->Durability) return;
  try {
    static_cast<void>(inventory->ReduceDurability(storage, item));
  } catch (const std::exception& e) {
    SceneEventsLog().ErrorFormat(
        "{0}: object {1} ({2}): the wear of item {3} ({4}) failed: {5}; a full refresh is "
        "required",
        eventName, sceneObject.Id, sceneObject.TypeId, item->Id, static_cast<int32_t>(item->TypeId),
        e.what());
    if (auto autoRefresh = core::Pull<IAutoRefresh>().Get())
      autoRefresh->SetForceRefreshRequired(true);
  }
}

void WearEquipmentExcept(SpUserWrapper& user, const std::vector<SlotTypeId>& excluded,
                         std::string_view eventName, const SceneObject& sceneObject) {
  SpInventoryWrapper* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (!equipment) return;
  // The slots first: a broken item leaves its slot while the walk goes on.
  for (const auto& slot : equipment->Slots().Except(excluded)) {
    // The item is looked up when its slot's turn comes, so the lookup sees the storage as the
    // earlier wears left it.
    WearInSceneEvent(user, *equipment, equipment->Items().OneAt(slot.get()), eventName,
                     sceneObject);
  }
}

void WearEquipmentAt(SpUserWrapper& user, SlotTypeId slotType, std::string_view eventName,
                     const SceneObject& sceneObject) {
  SpInventoryWrapper* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (!equipment) return;
  WearInSceneEvent(user, *equipment, equipment->Items().OneAt(slotType), eventName, sceneObject);
}

}  // namespace game
