/*
 * Sets a recycler to work on an item from its own storage ahead of the server's reply. Validate
 * and PreEdit both search the regular slots with FirstRecyclable. PreEdit hands the type it finds
 * to the recycling wrapper, which withdraws one unit and writes the progress record. Edit then
 * puts the server's progress in place of the local one, or Undo plays back the state kept in
 * `_undo`.
 */
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/recycling_cmd_steps.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartRecyclingIn, ::game::StartRecyclingOut);

namespace game {
namespace {

// The first item of the storage's regular slots whose type recycles (with a duration when asked).
std::shared_ptr<const InventoryItemType> FirstRecyclable(
    const InventoryStorageWrapperReadonly& storage, const IStaticDataService& service,
    bool withDuration) {
  for (const auto& item : storage.Items().At(SlotTypeId::Regular)) {
    std::shared_ptr<const InventoryItemType> type = item ? item->Type(service) : nullptr;
    // An empty entry, an unknown type or a type without a recycling row is passed over and does
    // not end the search.
    if (!type || !type->RecyclingInfo) continue;
    // With a 0 s type first and a 30 s type second, a search with `withDuration` gives the second
    // and one without it gives the first.
    if (withDuration && type->RecyclingInfo->Duration == base::TimeSpan::Zero()) continue;
    return type;
  }
  // No match throws, so a returned type is never null and callers may dereference it.
  throw core::LogicException("Cannot start recycling: item was not found.");
}

}  // namespace

StartRecyclingCmd::StartRecyclingCmd(int32_t recyclerId,
                                     std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.RecyclerId = recyclerId;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Recycling.Start");
}

StartRecyclingCmd::InputTuple StartRecyclingCmd::Start(IGameplayModel& /*model*/) {
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void StartRecyclingCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto recycler =
      CheckedRecycler(model, *Static, input.RecyclerId, input.PlayerPlace.get(), _now, false);
  recycler->BuildingInfo->RecyclerInfo->EnsureIsNotInProgress();
  const IInventoryWrapperReadonly* inventory = ScenesOf(model).CurrentRequired().Inventory();
  const auto storage = inventory ? inventory->Storage(recycler.get()) : nullptr;
  // A missing inventory or storage gives the same error as a storage with nothing to recycle.
  if (!storage) throw core::LogicException("Cannot start recycling: item was not found.");
  (void)FirstRecyclable(*storage, *Static, /*withDuration=*/true);
}

void StartRecyclingCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpSceneWrapper& scene = RecyclingScene(model);
  const auto recycler = RecyclerToEdit(model, input.RecyclerId);
  InventoryWrapper* inventory = scene.Inventory();
  const auto storage = inventory ? inventory->Storage(recycler.get()) : nullptr;
  if (!storage) throw core::LogicException("Cannot start recycling: item was not found.");
  const auto type = FirstRecyclable(*storage, *Static, /*withDuration=*/false);
  UndoStatePtr<IGameplayModel> undo =
      UndoState::AsGameplay(scene.TrySetPlayerPlace(input.PlayerPlace, _now));
  // If the start throws, this takes the hero's move back; Dismiss ends that duty once the run is
  // in place.
  UndoOnFailure rollback(undo, model);
  UndoState::SaveTo(RecyclingOf(model).Start(*type, recycler, scene, _now), undo);
  rollback.Dismiss();
  _undo = undo;
}

void StartRecyclingCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    const auto recycler = RecyclerToEdit(model, input.RecyclerId);
    // A reply without progress makes the recycler idle. Otherwise the model gets its own copy, and
    // the offers and the currency on the recycler stay as they are.
    recycler->BuildingInfo->RecyclerInfo->Progress =
        output.Progress ? std::make_shared<ItemRecyclingProgress>(*output.Progress) : nullptr;
    ScenesOf(model).OnObjectChanged.Enqueue(recycler);
  });
}

void StartRecyclingCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Clearing `_undo` before the call keeps the same state from being played twice.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
