/*
 * Buys back stolen goods through the raid part's stolen items. The constructor's id and count pass
 * through Start unchanged to both Validate and PreEdit, so the purchase made is the one checked.
 */
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"

#include <utility>

#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RedeemStolenItemIn, void);

namespace game {

RedeemStolenItemCmd::RedeemStolenItemCmd(int32_t id, int32_t count) {
  _input.Id = id;
  _input.Count = count;
  SetServerMethod("Raids.RedeemStolenItem");
}

RedeemStolenItemCmd::InputTuple RedeemStolenItemCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void RedeemStolenItemCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  RaidsToRead(model).StolenItems().EnsureCanRedeem(input.Id, input.Count);
}

void RedeemStolenItemCmd::PreEdit(IGameplayModel& model, const In& input) {
  _undo = RaidsToEdit(model).StolenItems().Redeem(input.Id, input.Count);
}

void RedeemStolenItemCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The undo is taken out of the member first, so a repeated call does nothing, and neither does
  // one before PreEdit.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
