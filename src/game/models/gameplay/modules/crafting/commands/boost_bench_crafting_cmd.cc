/*
 * Applies a bench boost locally before the server answers, then settles or reverts it. Validate
 * works out the iteration count and the price and keeps them in the command; PreEdit relies on
 * both, so it must run after Validate. PreEdit leaves its combined undo in the command for Undo to
 * replay, while Edit uses the kept price to correct the balance.
 */
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/crafting/commands/bench_crafting_notifications.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BoostBenchCraftingIn, ::game::BoostBenchCraftingOut);

namespace game {

BoostBenchCraftingCmd::BoostBenchCraftingCmd(int32_t benchId, bool all) {
  _input.BenchId = benchId;
  _input.All = all;
  SetServerMethod("Crafting.BoostBench");
}

BoostBenchCraftingCmd::InputTuple BoostBenchCraftingCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void BoostBenchCraftingCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto bench = scene.RequiredObject(input.BenchId);
  EnsureObjectType(*bench, &SceneObjectType::IsBench, *statics);
  // A bench without building or bench data gets the same error as one without an order.
  if (!bench->BuildingInfo || !bench->BuildingInfo->BenchInfo) {
    throw core::LogicException("Bench crafting is not in progress.");
  }
  bench->BuildingInfo->BenchInfo->EnsureIsInProgress();
  const CraftingWrapperReadonly* crafting = model.User().Crafting();
  if (!crafting) throw base::InvalidOperationException("The player's model has no crafting.");
  const auto order = crafting->Order(*bench);
  if (!order) throw core::LogicException("Bench crafting is not in progress.");
  if (order->State != OrderState::Active) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Order must be active.");
  }
  // Counts only the iterations after the running one, so 0 still boosts once.
  _count = input.All ? crafting->PendingIterationsCount(*bench) : 0;
  // Kept so that the amount checked here is the very amount PreEdit subtracts and Edit gives back.
  _price = crafting->BoostPrice(*order, _count);
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  account->EnsureHasEnough(_price);
}

void BoostBenchCraftingCmd::PreEdit(IGameplayModel& model, const In& input) {
  CraftingWrapper* crafting = model.User().Crafting();
  SpAccountWrapper* account = model.User().Account();
  if (!crafting || !account) throw base::InvalidOperationException("The boost was not validated.");
  SpScenesWrapper& scenes = ScenesOf(model);
  const std::shared_ptr<SceneObject> bench = scenes.CurrentRequired().RequiredObject(input.BenchId);
  const std::shared_ptr<CraftingOrder> order = crafting->Order(*bench);
  if (!order) throw core::LogicException("Bench crafting is not in progress.");

  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Until Dismiss, an exception in any later step rolls back the steps already saved, so the order
  // is not left boosted without payment.
  UndoOnFailure rollback(undo, model);
  // The bound is inclusive to cover the running iteration: a count of 3 gives four boosts, and 0
  // gives one.
  for (int32_t i = 0; i <= _count; ++i) UndoState::SaveTo(crafting->Boost(order), undo);
  // Tested after the loop, because the boosts themselves may finish the order.
  if (order->IsFinished()) UndoState::SaveTo(crafting->RemoveFrom(bench), undo);
  UndoState::SaveTo(account->Subtract(_price), undo);
  UndoState::SaveTo(Undo::Enqueue(scenes.OnObjectChanged, bench), undo);
  rollback.Dismiss();
  // Handed over only once every step has succeeded, so a failed PreEdit leaves nothing here for
  // Undo to replay a second time.
  _undo = undo;
  // Comes last because it reads the order as the boosts left it; a finished or removed order
  // cancels the pushes.
  PlanBenchCraftingNotifications(model, *crafting, *bench);
}

// With a local price of 30 and a server price of 25, the balance ends 5 higher than PreEdit left
// it.
void BoostBenchCraftingCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  if (!output.Price) return;
  SpAccountWrapper* account = model.User().Account();
  if (!account) return;
  // The local price back, then the server's paid; neither is recorded for undo.
  (void)account->Add(_price);
  (void)account->Subtract(*output.Price);
}

void BoostBenchCraftingCmd::Undo(IGameplayModel& model, const In& input) {
  // The exchange empties the member first, so a repeated call cannot replay the same undo.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
  const CraftingWrapper* crafting = model.User().Crafting();
  SpSceneWrapper* scene = ScenesOf(model).Current();
  const auto bench = scene ? scene->Object(input.BenchId) : nullptr;
  // The plan has to follow the replay, since it reads the restored order. Without a current scene
  // or the bench in it, the pushes stay as they are instead of raising an error.
  if (crafting && bench) PlanBenchCraftingNotifications(model, *crafting, *bench);
}

}  // namespace game
