/*
 * Joins an alliance, or accepts or declines an invitation to one, by editing the player's alliance
 * part of the model. Joining changes it in Edit, with the server's output at hand. Accepting and
 * declining change it in PreEdit and keep the undo state, which Undo uses to restore the model.
 * Both rely on Validate having found the invitation first.
 */
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::JoinAllianceIn, ::game::JoinAllianceOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::AllianceInvitationAnswerIn, void);

namespace game {
namespace {

void EnsureInvitationHeld(const IGameplayModelReadonly& model, int64_t allianceId) {
  const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance();
  const bool held =
      alliance && std::any_of(alliance->Invitations().begin(), alliance->Invitations().end(),
                              [allianceId](const std::shared_ptr<UserAllianceInvitation>& held) {
                                // Null list elements are skipped. A player without an alliance
                                // part holds no invitation and gets the same error.
                                return held && held->AllianceId == allianceId;
                              });
  if (!held) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Alliance_InvitationNotFound),
                               "Alliance invitation not found.");
  }
}

SpUserAllianceWrapper& ValidatedMembership(IGameplayModel& model) {
  SpUserAllianceWrapper* alliance = model.User().Alliance();
  // EnsureInvitationHeld already refuses a null alliance part, so this is reached only when
  // PreEdit runs without a passed Validate.
  if (!alliance) throw base::InvalidOperationException("The invitation was not validated.");
  return *alliance;
}

}  // namespace

JoinAllianceCmd::JoinAllianceCmd(int64_t allianceId) {
  _input.AllianceId = allianceId;
  SetServerMethod("Alliance.Join");
}

void JoinAllianceCmd::Validate(const IGameplayModelReadonly& model, const In& /*input*/) {
  // Membership is tested before the level, so a player already in an alliance gets that error
  // whatever the hero's level. Absent static data throws before the level is compared.
  EnsureNotInAlliance(model, "User already in alliance");
  EnsureAllianceMinLevel(model, RequiredStaticAllianceData(_static.Get().get())->MinLevel);
}

void JoinAllianceCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  SpUserAllianceWrapper* alliance = model.User().Alliance();
  // Validate lets a null alliance part through, since EnsureNotInAlliance takes it as not being a
  // member, so it has to be tested here.
  if (!alliance) throw base::InvalidOperationException("The player's model has no alliance part");
  // Confirmed by the server: nothing to take back.
  static_cast<void>(alliance->SetAsMember(input.AllianceId, AllianceMemberRankId::Invited));
  // The membership is already set at this point and stays so when the note is absent.
  if (output.AllianceNote) {
    model.AllianceNotes().Update(output.AllianceNote);
  } else {
    WarnAllianceAnswerPartAbsent("Alliance.Join", "alliance note");
  }
}

AcceptAllianceInvitationCmd::AcceptAllianceInvitationCmd(int64_t allianceId) {
  _input.AllianceId = allianceId;
  SetServerMethod("Alliance.AcceptInvitation");
}

void AcceptAllianceInvitationCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  EnsureNotInAlliance(model, "User already in alliance");
  EnsureInvitationHeld(model, input.AllianceId);
}

void AcceptAllianceInvitationCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserAllianceWrapper& alliance = ValidatedMembership(model);
  UndoStatePtr<IGameplayModel> invitation = alliance.RemoveInvitation(input.AllianceId);
  UndoStatePtr<IGameplayModel> membership =
      alliance.SetAsMember(input.AllianceId, AllianceMemberRankId::Invited);
  // Each edit returns its own undo state. They are joined so that one Undo call takes back both
  // the new membership and the removal of the invitation.
  _undo = UndoState::With(invitation, membership);
}

void AcceptAllianceInvitationCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Emptying the field first makes a second call do nothing, and so does a call when PreEdit
  // stored no state.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

DeclineAllianceInvitationCmd::DeclineAllianceInvitationCmd(int64_t allianceId) {
  _input.AllianceId = allianceId;
  SetServerMethod("Alliance.DeclineInvitation");
}

void DeclineAllianceInvitationCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  // Membership is not tested here, so a player who is already in an alliance can still decline.
  EnsureInvitationHeld(model, input.AllianceId);
}

void DeclineAllianceInvitationCmd::PreEdit(IGameplayModel& model, const In& input) {
  // The returned state must be kept, as it is what Undo needs to bring the invitation back.
  _undo = ValidatedMembership(model).RemoveInvitation(input.AllianceId);
}

void DeclineAllianceInvitationCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
