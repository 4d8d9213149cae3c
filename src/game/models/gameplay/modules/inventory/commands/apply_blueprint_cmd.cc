/*
 * Spends a blueprint item locally ahead of the server's answer and keeps what is needed to reverse
 * that. Start fixes the time that Validate and PreEdit share. PreEdit gathers the undo of its
 * steps into one state and prepares the notification. Edit and EditOnFullUserRefresh only show
 * that notification, while Undo runs the stored state.
 */
#include "game/models/gameplay/modules/inventory/commands/apply_blueprint_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/blueprint_id_extensions.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ApplyItemServerIn, void);

namespace game {

ApplyBlueprintCmd::ApplyBlueprintCmd(int32_t inventoryId, int32_t storageId, int32_t index,
                                     std::shared_ptr<SceneObjectPlace> playerPlace) {
  SetServerMethod("Inventory.ApplyBlueprint");
  _in.InventoryId = inventoryId;
  _in.StorageId = storageId;
  _in.Index = index;
  _in.PlayerPlace = std::move(playerPlace);
}

ApplyBlueprintCmd::InputTuple ApplyBlueprintCmd::Start(IGameplayModel& /*model*/) {
  // Read once, so that the reach check and the player's later move are judged at the same moment.
  _now = _normalizer->NormalizeTime(_time->UtcNow());
  return _in;
}

void ApplyBlueprintCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto item = RequiredServerAppliedItem(model, input);
  // Tested before the reach, so a wrong item is reported as such even when the player stands too
  // far away. PreEdit relies on this test when it reads BlueprintInfo.
  if (!RequiredType(item->TypeId, *_static)->IsBlueprint()) {
    throw core::LogicException("Item '{0}' cannot be applied: must be blueprint.", item->TypeId);
  }
  ValidateServerAppliedItemReach(model, input, _now);
}

void ApplyBlueprintCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserWrapper& user = model.User();
  SpInventoriesWrapper* inventories = user.Inventories();
  CraftingWrapper* crafting = user.Crafting();
  SpUserHeroWrapper* hero = user.Hero();
  // These three are required and are checked before any change, so this throw leaves nothing to
  // take back. Challenges are optional and are tested where they are used.
  if (!inventories || !crafting || !hero) {
    throw base::InvalidOperationException(
        "The player's model has no containers, crafting or hero.");
  }
  const auto storage = inventories->Required(input.InventoryId).RequiredStorage(input.StorageId);
  const std::shared_ptr<InventoryItem> item = storage->Items().RequiredAt(input.Index);
  const BlueprintId id = RequiredType(item->TypeId, *_static)->BlueprintInfo->BlueprintId;
  const std::shared_ptr<const Blueprint> blueprint = AsType(id, *_static);
  if (!blueprint) throw core::LogicException("Blueprint '{0}' was not found.", id);
  // Has to be read before Learn, which would change the answer. It picks the branch below and also
  // tells the notification which case took place.
  const bool knewBefore = crafting->IsLearnt(id);

  // One state gathers the undo of all the steps. It is declared before the guard, which is built
  // on it and therefore must not outlive it.
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Nothing was sent yet: the steps made so far are taken back.
  UndoOnFailure rollback(undo, model);
  // With two copies in the slot, the first use finds knewBefore false and calls Learn; the second
  // finds it true and gains blueprint->Experience instead.
  if (knewBefore) {
    UndoState::SaveTo(UndoState::AsGameplay(hero->Gain(blueprint->Experience)), undo);
  } else {
    UndoState::SaveTo(crafting->Learn(id), undo);
  }
  // One unit goes per use: a stack of 3 is left with 2. The item's type was read above, before the
  // stack changes.
  UndoState::SaveTo(UndoState::AsGameplay(storage->Subtract(item, 1)), undo);
  if (SpChallengesWrapper* challenges = user.Challenges()) {
    UndoState::SaveTo(
        challenges->Track([](Tracking& tracking) { return tracking.LearnedBlueprint(); }), undo);
  }
  UndoState::SaveTo(TrySetServerAppliedItemPlayerPlace(model, input, _now), undo);
  // All steps have succeeded, so the guard is released before the undo moves to the member, where
  // it waits for a possible refusal.
  rollback.Dismiss();
  _undoState = std::move(undo);
  // Set last: while the pointer is null, Notify shows nothing, so a PreEdit that threw leaves no
  // announcement behind.
  _notification = std::make_shared<BlueprintLearntNotification>(id, knewBefore);
}

void ApplyBlueprintCmd::Notify(IGameplayModel& model) const {
  if (!_notification) return;
  if (GameNotificationWrapper* notifications = model.User().Notifications()) {
    notifications->Enqueue(_notification);
  }
}

void ApplyBlueprintCmd::Edit(IGameplayModel& model, const In& /*input*/) { Notify(model); }

// The blueprint is not learnt a second time on top of the refreshed state; only the announcement
// is still due.
void ApplyBlueprintCmd::EditOnFullUserRefresh(IGameplayModel& model, const In& /*input*/) {
  Notify(model);
}

void ApplyBlueprintCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The member is emptied before the undo runs, so a repeated call finds null and does not give
  // the item back twice.
  auto undo = std::exchange(_undoState, nullptr);
  if (undo) undo->Undo(model);
}

}  // namespace game
