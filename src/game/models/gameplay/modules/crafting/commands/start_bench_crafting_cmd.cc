/*
 * Checks a request to craft on a bench against the current scene, then edits the model and keeps
 * what is needed to reverse the edit. Start reads the time into _now, and the place checks in
 * Validate and the move in PreEdit both use that one value. Validate leaves the checked order in
 * _order and PreEdit throws without it, so the calls go Start, Validate, PreEdit on the same
 * command object. PreEdit gathers the undo states of its steps into _undo, which Undo consumes.
 */
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"

#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/commands/bench_crafting_notifications.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartBenchCraftingIn, void);

namespace game {
namespace {

// A model without crafting raises InvalidOperationException, which keeps it apart from the coded
// LogicException that Validate raises for a refused request.
const CraftingWrapperReadonly& StartBenchCrafting(const IGameplayModelReadonly& model) {
  const CraftingWrapperReadonly* crafting = model.User().Crafting();
  if (!crafting) throw base::InvalidOperationException("The player's model has no crafting.");
  return *crafting;
}

}  // namespace

StartBenchCraftingCmd::StartBenchCraftingCmd(int32_t benchId) {
  _input.BenchId = benchId;
  SetServerMethod("Crafting.StartBench");
}

StartBenchCraftingCmd& StartBenchCraftingCmd::SetPlayerPlace(
    std::shared_ptr<SceneObjectPlace> place) {
  _input.PlayerPlace = std::move(place);
  return *this;
}

StartBenchCraftingCmd::InputTuple StartBenchCraftingCmd::Start(IGameplayModel& /*model*/) {
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void StartBenchCraftingCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const SpScenesWrapper& scenes = ScenesOf(model);
  if (!scenes.IsSectorCurrent() && !scenes.IsWizardCurrent()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Current scene is neither a sector nor wizard.");
  }
  const SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto bench = scene.RequiredObject(input.BenchId);
  EnsureObjectType(*bench, &SceneObjectType::IsBench, *statics);
  scene.ValidateNextPlayerPlace(input.PlayerPlace.get(), _now);
  scene.ValidateDistanceToPlayer(input.PlayerPlace.get(), *bench);
  // An object without BuildingInfo gives a null info here and is refused below with the same error
  // as a busy bench.
  const BenchObjectInfo* info =
      bench->BuildingInfo ? bench->BuildingInfo->BenchInfo.get() : nullptr;
  if (!info || info->HasOrder() || !info->HasRecipe()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeCrafted),
                               "Cannot craft: the bench is either busy or doesn't have a recipe.");
  }
  // std::nullopt leaves the number of iterations open, where the hero's order passes 1.
  auto order = std::make_shared<CraftingOrder>(*info->RecipeId, std::nullopt);
  order->OnBench(bench->Id).Slots(SlotTypeId::Crafting);
  // The bench's storage is both source and target, so the product is planned on the same
  // simulation the ingredients were withdrawn from.
  if (const IInventoryWrapperReadonly* inventory = scene.Inventory()) {
    const CraftingOrder::StorageList storages{inventory->Storage(bench.get())};
    order->Source(*inventory, storages).Target(*inventory, storages);
  }
  StartBenchCrafting(model).EnsureCanStartIteration(*order);
  // Set last, so a check that throws leaves _order as it was.
  _order = std::move(order);
}

void StartBenchCraftingCmd::PreEdit(IGameplayModel& model, const In& input) {
  CraftingWrapper* crafting = model.User().Crafting();
  if (!crafting || !_order) throw base::InvalidOperationException("The order was not validated.");
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const std::shared_ptr<SceneObject> bench = scene.RequiredObject(input.BenchId);
  const std::shared_ptr<BenchObjectInfo> info = bench->BuildingInfo->BenchInfo;

  // Add comes first because it gives the order its Id. The reservations are matched by that Id on
  // delivery, and the bench stores it below.
  UndoStatePtr<IGameplayModel> added = crafting->Add(_order);
  UndoStatePtr<IGameplayModel> started = crafting->TryStartIteration(_order);
  const std::optional<int32_t> formerOrderId = std::exchange(info->OrderId, _order->Id);
  // Captures the shared bench part itself, so the undo writes to the same record without looking
  // the bench up again.
  UndoStatePtr<IGameplayModel> named =
      UndoState::Gameplay([info, formerOrderId]() { info->OrderId = formerOrderId; });
  UndoStatePtr<IGameplayModel> placed =
      UndoState::AsGameplay(scene.TrySetPlayerPlace(input.PlayerPlace, _now));
  UndoStatePtr<IGameplayModel> changed = Undo::Enqueue(scenes.OnObjectChanged, bench);
  _undo = UndoState::Flatten(
      std::vector<UndoStatePtr<IGameplayModel>>{placed, added, started, named, changed});
  PlanBenchCraftingNotifications(model, *crafting, *bench);
}

void StartBenchCraftingCmd::Undo(IGameplayModel& model, const In& input) {
  // The exchange empties _undo first, so a second call replays nothing.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
  const CraftingWrapper* crafting = model.User().Crafting();
  // Current and Object are used here in place of the Required forms. With no current scene, or no
  // such bench in it, just the notification plan is skipped, since the undo has already run.
  SpSceneWrapper* scene = ScenesOf(model).Current();
  const auto bench = scene ? scene->Object(input.BenchId) : nullptr;
  if (crafting && bench) PlanBenchCraftingNotifications(model, *crafting, *bench);
}

}  // namespace game
