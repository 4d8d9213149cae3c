/*
 * Runs the three chest-order commands against the player's raid part. Start hands over the input
 * stored by the constructor, Validate checks it on the read-only model, and PreEdit changes the
 * model and keeps the way back in _undo, which Undo replays. The boost also charges the account
 * and, once the reply is in, swaps its own price for the server's in Edit. Its _now and _price
 * carry values from one step to the next, so those steps rely on running in that order.
 */
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartOpeningPvpChestIn, void);
// PvpChestOrderIn has two forms because stopping reads nothing from the reply, while boosting
// reads a price.
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::PvpChestOrderIn, void);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::PvpChestOrderIn, ::game::BoostPvpChestOpenOut);

namespace game {

namespace {

logging::ILog& PvpChestCmdsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BoostPvpChestOpenCmd");
  return log;
}

SpAccountWrapper& AccountToEdit(IGameplayModel& model) {
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  return *account;
}

// Empties the command's pointer before running the undo, so a second call finds null and does
// nothing; the same holds when no undo was stored.
void ReplayUndo(UndoStatePtr<IGameplayModel>& undo, IGameplayModel& model) {
  if (auto held = std::exchange(undo, nullptr)) held->Undo(model);
}

}  // namespace

StartOpeningPvpChestCmd::StartOpeningPvpChestCmd(int32_t tableId) {
  _input.TableId = tableId;
  SetServerMethod("Raids.StartPvpChestOpen");
}

StartOpeningPvpChestCmd::InputTuple StartOpeningPvpChestCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void StartOpeningPvpChestCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  RaidsToRead(model).Orders().EnsureCanStart(scene, input.TableId, _normalizer->NormalizeNow());
}

void StartOpeningPvpChestCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpRaidsWrapper& raids = RaidsToEdit(model);
  _undo = raids.Orders().Start(ScenesOf(model).CurrentRequired(), input.TableId);
  raids.OnChanged.Enqueue();
}

void StartOpeningPvpChestCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  ReplayUndo(_undo, model);
  RaidsToEdit(model).OnChanged.Enqueue();
}

StopPvpChestOpenCmd::StopPvpChestOpenCmd(int32_t orderId) {
  _input.OrderId = orderId;
  SetServerMethod("Raids.StopPvpChestOpen");
}

StopPvpChestOpenCmd::InputTuple StopPvpChestOpenCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void StopPvpChestOpenCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  (void)RaidsToRead(model).Orders().Required(input.OrderId);
}

void StopPvpChestOpenCmd::PreEdit(IGameplayModel& model, const In& input) {
  _undo = RaidsToEdit(model).Orders().Stop(input.OrderId);
}

void StopPvpChestOpenCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  ReplayUndo(_undo, model);
}

BoostPvpChestOpenCmd::BoostPvpChestOpenCmd(int32_t orderId) {
  _input.OrderId = orderId;
  SetServerMethod("Raids.BoostPvpChestOpen");
}

BoostPvpChestOpenCmd::InputTuple BoostPvpChestOpenCmd::Start(IGameplayModel& /*model*/) {
  // Read once, so the check, the price and the completion use the same instant; a fresh time in
  // each step could charge a price other than the one validated.
  _now = _normalizer->NormalizeTime(_time->UtcNow());
  return _input;
}

void BoostPvpChestOpenCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  RaidsToRead(model).Orders().EnsureCanBoost(input.OrderId, _now);
}

void BoostPvpChestOpenCmd::PreEdit(IGameplayModel& model, const In& input) {
  const auto statics = _statics->Data();
  if (!statics) throw base::InvalidOperationException("A boost's price needs the static data.");
  SpRaidsWrapper& raids = RaidsToEdit(model);
  // Priced before Boost changes the order, and kept because Edit has to give back exactly this
  // amount.
  _price = raids.Orders().Required(input.OrderId)->BoostPrice(_now, *statics);
  _undo = raids.Orders().Boost(input.OrderId, _now);
  // The payment's undo joins the order's, so a single Undo reverts both.
  UndoState::SaveTo(AccountToEdit(model).Subtract(_price), _undo);
  raids.OnChanged.Enqueue();
}

void BoostPvpChestOpenCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  if (!output.Price) {
    PvpChestCmdsLog().Warn("The boost's reply has no price ('p'): the whole state is asked for. " +
                           json::ToJsonStr(output));
    // The dependency is pulled as optional, so without it the missing price is just logged.
    if (IAutoRefresh* autoRefresh = _autoRefresh.Get().get()) {
      autoRefresh->SetForceRefreshRequired(true);
    }
    return;
  }
  // With a local price of 10 and a server price of 12, the account gets 10 back and pays 12,
  // ending 12 below its balance before the boost.
  SpAccountWrapper& account = AccountToEdit(model);
  // Charged by the server: neither taken back.
  (void)account.Add(_price);
  (void)account.Subtract(*output.Price);
  RaidsToEdit(model).OnChanged.Enqueue();
}

void BoostPvpChestOpenCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  ReplayUndo(_undo, model);
  RaidsToEdit(model).OnChanged.Enqueue();
}

}  // namespace game
