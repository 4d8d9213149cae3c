/*
 * Charges the player for a new alliance up front and turns the server's answer into leadership.
 * The constructor and the setters fill _input, which Start hands out, so a setter has an effect
 * only before the command starts. Validate checks the rules, PreEdit takes the price and keeps its
 * undo state, Edit applies the answer, and Undo returns the price.
 */
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::CreateAllianceIn, ::game::CreateAllianceOut);

namespace game {

CreateAllianceCmd::CreateAllianceCmd(std::string name, std::string shortName,
                                     std::string description, std::string language,
                                     AllianceLogo logo) {
  _input.Name = std::move(name);
  _input.ShortName = std::move(shortName);
  _input.Description = std::move(description);
  _input.Language = std::move(language);
  _input.Logo = logo;
  SetServerMethod("Alliance.Create");
}

CreateAllianceCmd& CreateAllianceCmd::SetNewMembersEnabled(bool enabled) {
  _input.NewMembersEnabled = enabled;
  return *this;
}

// Left uncalled, the level stays 0, which Validate refuses whenever the static minimum is above 0.
CreateAllianceCmd& CreateAllianceCmd::SetRequiredMemberLevel(int32_t level) {
  _input.RequiredMemberLevel = level;
  return *this;
}

void CreateAllianceCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = RequiredStaticAllianceData(_static.Get().get());
  EnsureNotInAlliance(model, "User is already in alliance");
  EnsureCanPayForAlliance(model, statics->CreationPrice,
                          "Not enough gold money to create alliance");
  // This concerns the level asked of future members, while the last check concerns the player's
  // own hero. With a minimum of 10, a required level of 9 is refused and 10 passes.
  if (input.RequiredMemberLevel < statics->MinLevel) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_InvalidRequiredLevel),
                               "Invalid RequiredMemberLevel");
  }
  EnsureAllianceMinLevel(model, statics->MinLevel);
}

void CreateAllianceCmd::PreEdit(IGameplayModel& model, const In& /*input*/) {
  SpAccountWrapper* account = model.User().Account();
  // Throws before _undo is set, so a later Undo has nothing to give back.
  if (!account) throw base::InvalidOperationException("The creation was not validated.");
  _undo = account->Subtract(RequiredStaticAllianceData(_static.Get().get())->CreationPrice);
}

void CreateAllianceCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  SpUserAllianceWrapper* alliance = model.User().Alliance();
  if (!alliance) throw base::InvalidOperationException("The player's model has no alliance part");
  // Set before the note is examined, so an answer without a note still makes the player leader.
  alliance->SetAsLeader(output.AllianceId);
  if (output.AllianceNote) {
    model.AllianceNotes().Update(output.AllianceNote);
  } else {
    WarnAllianceAnswerPartAbsent("Alliance.Create", "alliance note");
  }
}

void CreateAllianceCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Emptying _undo first means the price taken by one PreEdit is given back at most once.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
