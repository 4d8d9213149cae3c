/*
 * Copies the button and the shortfall at construction, so the purchase reason need not outlive the
 * constructor; OnStart sends that copy.
 */
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::LogOpenBankIn, void);

namespace game {

LogOpenBankCmd::LogOpenBankCmd(const PurchaseReason& reason) {
  _input.BankClick = reason.BankClick;
  _input.MissingResources = reason.MissingResources;
  SetServerMethod("LogOpenBank");
}

}  // namespace game
