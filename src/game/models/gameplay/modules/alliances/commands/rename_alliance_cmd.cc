/*
 * Renames an alliance by charging first and asking afterwards. Validate checks the names, the rank
 * and the funds; PreEdit takes the price and keeps the undo state; Undo uses that state to give
 * the price back. The names themselves are not written to the model here.
 */
#include "game/models/gameplay/modules/alliances/commands/rename_alliance_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RenameAllianceIn, void);

namespace game {

RenameAllianceCmd::RenameAllianceCmd() { SetServerMethod("Alliance.Rename"); }

RenameAllianceCmd& RenameAllianceCmd::SetNewName(std::string name) {
  _input.NewName = std::move(name);
  return *this;
}

RenameAllianceCmd& RenameAllianceCmd::SetNewShortName(std::string shortName) {
  _input.NewShortName = std::move(shortName);
  return *this;
}

void RenameAllianceCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  // One name is enough. This test comes first, so a non-leader who gives no name gets the name
  // error, not the rank error.
  if (!input.NewName && !input.NewShortName) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_InvalidName),
                               "At least one of names should be specified (short or long)");
  }
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  if (!alliance || !alliance->Id() || alliance->RankId() != AllianceMemberRankId::Leader) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_LowMemberRank),
                               "User is not alliance owner");
  }
  // The same static price is charged in PreEdit, so the amount checked and the amount taken come
  // from one field.
  EnsureCanPayForAlliance(model, RequiredStaticAllianceData(_static.Get().get())->RenamingPrice,
                          "Not enough resources");
}

void RenameAllianceCmd::PreEdit(IGameplayModel& model, const In& /*input*/) {
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The renaming was not validated.");
  // The returned undo state is the only record of the charge kept here; losing it would leave Undo
  // with nothing to reverse.
  _undo = account->Subtract(RequiredStaticAllianceData(_static.Get().get())->RenamingPrice);
}

void RenameAllianceCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The exchange empties `_undo` before running it, so a second call does nothing, as does a call
  // when nothing was charged.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
