/*
 * Ends a recycler's current run early for a price, without waiting for the server. Start fixes one
 * time stamp that the place checks and the new runs share, Validate leaves the cost in `_price`,
 * and PreEdit charges it and plays the runs through the recycling wrapper. Edit then lays the
 * reply over the local result, or Undo plays back what PreEdit stored in `_undo`. PreEdit computes
 * neither `_now` nor `_price`, so Start and Validate must come first.
 */
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/recycling_cmd_steps.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BoostRecyclingIn, ::game::BoostRecyclingOut);

namespace game {

BoostRecyclingCmd::BoostRecyclingCmd(int32_t recyclerId, bool all,
                                     std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.RecyclerId = recyclerId;
  _input.All = all;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Recycling.Boost");
}

BoostRecyclingCmd::InputTuple BoostRecyclingCmd::Start(IGameplayModel& /*model*/) {
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void BoostRecyclingCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto recycler =
      CheckedRecycler(model, *Static, input.RecyclerId, input.PlayerPlace.get(), _now, false);
  // CheckedRecycler has thrown for an object without a recycler part, so the pointers need no test
  // here.
  recycler->BuildingInfo->RecyclerInfo->EnsureIsInProgress();
  const SpRecyclingWrapper* recycling = model.User().Recycling();
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!recycling || !account) throw base::InvalidOperationException("The boost has no modules.");
  _price = recycling->BoostPrice(*recycler, input.All);
  account->EnsureHasEnough(_price);
}

void BoostRecyclingCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpSceneWrapper& scene = RecyclingScene(model);
  const auto recycler = RecyclerToEdit(model, input.RecyclerId);
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  const std::shared_ptr<RecyclerObjectInfo> info = recycler->BuildingInfo->RecyclerInfo;
  // The run in progress took its item out of the storage when it started, so it comes on top of
  // the stored ones: with 3 items left, `all` gives 4 runs.
  int32_t runs = 1;
  if (input.All && info->Progress) {
    InventoryWrapper* inventory = scene.Inventory();
    const auto storage = inventory ? inventory->Storage(recycler.get()) : nullptr;
    const int32_t held =
        storage ? storage->Items().CountOf(info->Progress->TypeId, SlotTypeId::Regular) : 0;
    runs = held + 1;
  }
  UndoStatePtr<IGameplayModel> undo =
      UndoState::AsGameplay(scene.TrySetPlayerPlace(input.PlayerPlace, _now));
  // Covers the steps up to Dismiss, so that a payment or run that throws does not leave the hero
  // moved or the price paid.
  UndoOnFailure rollback(undo, model);
  UndoState::SaveTo(account->Subtract(_price), undo);
  SpRecyclingWrapper& recycling = RecyclingOf(model);
  // Finish also starts the next run, so a single boost can leave a new run going. The loop ends
  // early once no further run could start.
  for (int32_t run = 0; run < runs && info->IsInProgress(); ++run) {
    UndoState::SaveTo(recycling.Finish(recycler, scene, _now, true), undo);
  }
  rollback.Dismiss();
  _undo = undo;
}

void BoostRecyclingCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  if (!output.Info) return;
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    const auto recycler = RecyclerToEdit(model, input.RecyclerId);
    // The model gets its own copy of the record and does not share the reply's.
    recycler->BuildingInfo->RecyclerInfo = std::make_shared<RecyclerObjectInfo>(*output.Info);
    ScenesOf(model).OnObjectChanged.Enqueue(recycler);
  });
}

void BoostRecyclingCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Emptying `_undo` first makes a second call do nothing.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
