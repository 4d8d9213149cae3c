/*
 * Starts an upgrade paid partly with crystals, in two stages. PreEdit starts it through the scene
 * and stores the undo state; Edit, on the server's reply, installs the server's progress, empties
 * the upgrade slots and charges the account. Undo therefore has only the scene's own upgrade step
 * to reverse.
 */
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_with_crystals_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeObjectWithCrystalsIn,
                      ::game::UpgradeObjectWithCrystalsOut);

namespace game {

UpgradeObjectWithCrystalsCmd::UpgradeObjectWithCrystalsCmd(int32_t id) {
  _input.Id = id;
  SetServerMethod("Scene.UpgradeObjectWithCrystals");
}

UpgradeObjectWithCrystalsCmd::InputTuple UpgradeObjectWithCrystalsCmd::Start(
    IGameplayModel& /*model*/) {
  return _input;
}

void UpgradeObjectWithCrystalsCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto upgraded = scene.RequiredObject(input.Id);
  // The price is worked out before the upgrade checks, so a failure to find it is reported ahead
  // of theirs.
  const game::Resources price = scene.UpgradePrice(*upgraded);
  if (auto failure = scene.ValidateUpgrade(*upgraded)) throw *failure;
  if (auto failure = scene.ValidateUpgradeWithResources(*upgraded)) throw *failure;
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  // This compares the account with the locally computed price; the amount taken later is the one
  // in the reply.
  account->EnsureHasEnough(price);
}

void UpgradeObjectWithCrystalsCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  // The scene's Upgrade makes the change and returns the state that reverses it, which Undo runs.
  UndoState::SaveTo(scene.Upgrade(scene.RequiredObject(input.Id)), _undo);
}

void UpgradeObjectWithCrystalsCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpScenesWrapper& scenes = ScenesOf(model);
    SpSceneWrapper& scene = scenes.CurrentRequired();
    const auto upgraded = scene.RequiredObject(input.Id);
    InventoryWrapper* inventory = scene.Inventory();
    if (!inventory) throw base::InvalidOperationException("The scene has no item container.");
    const auto storage = inventory->RequiredStorage(upgraded.get());
    SpAccountWrapper* account = model.User().Account();
    if (!account) throw base::InvalidOperationException("The player's model has no account.");
    if (!output.Progress) throw base::FormatException("The upgrade's reply has no progress ('p').");

    // The changes start here, after the lookups and the reply check, so a failure above leaves the
    // slots and the account untouched.
    if (!upgraded->SaleableInfo) upgraded->SaleableInfo = std::make_shared<SaleableObjectInfo>();
    upgraded->SaleableInfo->UpgradeInfo = output.Progress;
    // Items already in the slots are spent too. If 10 are needed and 6 are there, the crystals
    // stand for the missing 4 and the 6 go here.
    storage->Clear(SlotTypeId::Upgrade);
    // Charged by the server: not taken back.
    (void)account->Subtract(output.Resources);
    scenes.OnObjectChanged.Enqueue(upgraded);
  });
}

void UpgradeObjectWithCrystalsCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Swapping in the empty state first means that a second call has nothing to reverse.
  std::exchange(_undo, UndoState::EmptyShared())->Undo(model);
}

}  // namespace game
