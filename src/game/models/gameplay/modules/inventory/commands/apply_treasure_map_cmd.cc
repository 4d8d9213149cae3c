/*
 * Uses up a treasure map at once and adds the location it leads to when the server answers.
 * Validate checks the item, the scenes the player has, the map's scene type and finally the reach.
 * PreEdit makes only the changes the client can work out alone and stores their undo. Edit adds
 * what the answer brings, and both confirmation paths end in Announce.
 */
#include "game/models/gameplay/modules/inventory/commands/apply_treasure_map_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/inventory/collectors/apply_map_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ApplyItemServerIn, ::game::ApplyTreasureMapOut);

namespace game {
namespace {

// Turns an optional module into a reference, or throws with the module's name in the message. T
// may be const, so it serves both the read-only and the editable model.
template <class T>
T& TreasureMapModule(T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        std::string("Reading a treasure map needs the player's ") + name + ".");
  }
  return *module;
}

}  // namespace

ApplyTreasureMapCmd::ApplyTreasureMapCmd(int32_t inventoryId, int32_t storageId, int32_t index,
                                         std::shared_ptr<SceneObjectPlace> playerPlace) {
  SetServerMethod("Inventory.ApplyTreasureMap");
  _in.InventoryId = inventoryId;
  _in.StorageId = storageId;
  _in.Index = index;
  _in.PlayerPlace = std::move(playerPlace);
}

ApplyTreasureMapCmd::InputTuple ApplyTreasureMapCmd::Start(IGameplayModel& /*model*/) {
  // Validate and PreEdit both use this one moment, so the move is made at the time for which the
  // reach was checked.
  _now = _normalizer->NormalizeTime(_time->UtcNow());
  return _in;
}

void ApplyTreasureMapCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto item = RequiredServerAppliedItem(model, input);
  const auto type = RequiredType(item->TypeId, *_static);
  if (!type->IsTreasureMap()) {
    throw core::LogicException("Item '{0}' cannot be applied: must be treasure map.", item->TypeId);
  }
  // TreasureMapInfo is read only after the IsTreasureMap test above.
  const SceneTypeId sceneTypeId = type->TreasureMapInfo->Scene;
  const ISpScenesWrapperReadonly& scenes = TreasureMapModule(model.User().Scenes(), "scenes");
  // Looks through all the player's scenes, not just the current one: an event scene anywhere
  // blocks the map. The message names the scene the map would give, not the one already there.
  for (const ISpSceneWrapperReadonly* scene : scenes.All()) {
    if (scene && scene->IsEvent()) {
      throw core::LogicException(static_cast<int32_t>(ErrorCodes::Map_EventSceneAlreadyExists),
                                 "Scene '{0}' cannot be given: another event already exists.",
                                 sceneTypeId);
    }
  }
  const std::shared_ptr<const SceneType> sceneType = AsType(sceneTypeId, *_static);
  // A scene type missing from the static data gets the same answer as one that is no event. The
  // IsEvent test must precede the read of PveInfo->EventInfo below.
  if (!sceneType || !sceneType->IsEvent()) {
    throw core::LogicException("Scene '{0}' cannot be given: it is not an event one.", sceneTypeId);
  }
  if (!sceneType->PveInfo->EventInfo->Manual) {
    throw core::LogicException("Scene '{0}' cannot be given: it is not manual.", sceneTypeId);
  }
  if (!PveEventSceneTypeInfo::AreRequirementsSatisfied(model, *sceneType)) {
    throw core::LogicException("Scene '{0}' cannot be given: requirements are not satisfied.",
                               sceneTypeId);
  }
  // Comes last, so a map that cannot be used at all is refused for that reason before the player's
  // position matters.
  ValidateServerAppliedItemReach(model, input, _now);
}

void ApplyTreasureMapCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpInventoriesWrapper& inventories = TreasureMapModule(model.User().Inventories(), "containers");
  const auto storage = inventories.Required(input.InventoryId).RequiredStorage(input.StorageId);
  const std::shared_ptr<InventoryItem> item = storage->Items().RequiredAt(input.Index);
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Nothing was sent yet: the steps made so far are taken back.
  UndoOnFailure rollback(undo, model);
  // Only the map and the player's place change here. The new location has to wait, since its ids,
  // cell and contents come with the answer.
  UndoState::SaveTo(UndoState::AsGameplay(storage->Subtract(item, 1)), undo);
  UndoState::SaveTo(TrySetServerAppliedItemPlayerPlace(model, input, _now), undo);
  rollback.Dismiss();
  // Kept for a refusal; the guard was released first because the undo now belongs to the command.
  _undoState = std::move(undo);
}

void ApplyTreasureMapCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // The required parts are all tested before the first setter below, so an incomplete answer
    // throws while the model is still untouched by this step.
    if (!output.Scene) throw base::FormatException("The treasure map's answer has no scene ('s').");
    if (!output.Scene->Inventory) {
      throw base::FormatException("The treasure map's scene has no inventory ('s'.'ic').");
    }
    if (!output.Position) {
      throw base::FormatException("The treasure map's answer has no position ('p').");
    }
    SpUserWrapper& user = model.User();
    SpInventoriesWrapper& inventories = TreasureMapModule(user.Inventories(), "containers");
    SpScenesWrapper& scenes = TreasureMapModule(user.Scenes(), "scenes");
    const bool quests = output.Quests && !output.Quests->empty();
    // Called only for its throw: a missing quest module must show up before the scene is added,
    // not halfway through. An answer without quests does not need the module.
    if (quests) TreasureMapModule(user.AdventureQuests(), "adventure quests");
    // A location with container 41 and scene id 7 sets the next ids to 42 and 8, so ids given out
    // afterwards do not repeat those of the new location.
    inventories.SetNextInventoryId(output.Scene->Inventory->Id + 1);
    scenes.SetNextSceneId(output.Scene->Id + 1);
    scenes.AddPveScene(output.Scene, *output.Position);
    if (quests) {
      SpAdventureQuestsWrapper* adventureQuests = user.AdventureQuests();
      for (const auto& quest : *output.Quests) {
        // Null entries in the answer's list are skipped rather than failing the whole reply.
        if (quest) adventureQuests->Add(quest);
      }
      // Queued after the loop, once for the whole list, when the quests are already in place.
      adventureQuests->OnChanged.Enqueue();
    }
    Announce(model);
  });
}

// The answer is ignored on purpose: adding its scene and quests to a state that was just refreshed
// would enter them twice.
void ApplyTreasureMapCmd::EditOnFullUserRefresh(IGameplayModel& model, const In& /*input*/,
                                                const Out& /*output*/) {
  Announce(model);
}

void ApplyTreasureMapCmd::Announce(IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  // The notifications and the map are each optional, and the absence of one neither stops the
  // other nor fails a confirmed command.
  if (GameNotificationWrapper* notifications = user.Notifications()) {
    notifications->Enqueue(std::make_shared<ApplyMapNotification>());
  }
  if (SpMapWrapper* map = user.Map()) map->OnChanged.Enqueue();
}

// Only PreEdit's changes need reversing, because the location is added in Edit. Taking the state
// out of the member first makes a second call do nothing.
void ApplyTreasureMapCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  auto undo = std::exchange(_undoState, nullptr);
  if (undo) undo->Undo(model);
}

}  // namespace game
