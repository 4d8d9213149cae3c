/*
 * Fills one invitation row and sends the player's answer. Set spreads the data over the shown
 * properties and keeps the alliance id, note and handler for later taps. Accept and decline both
 * go through Answer, which differs only in the command type and shares one running flag between
 * them.
 */
#include "game/view_models/modules/alliances/alliance_invitation_item_view_model.h"

#include <string>

#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/view_models/modules/alliances/block_ui_while_running.h"

namespace game {

void AllianceInvitationItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                          const SettableData& data) {
  (void)guard;
  AllianceIndex.Set(data.Index);
  AllianceCommonInfoViewModel::SimpleSettableData info;
  if (data.AllianceNote) info.AllianceNote = *data.AllianceNote;
  CommonInfo->Set(info);
  InviterName.Set(data.InviterUserNote ? data.InviterUserNote->Name : std::string());
  _allianceId = data.AllianceId;
  _note = data.AllianceNote;
  _handler = data.AllianceInfoHandler;
}

template <class TCmd>
void AllianceInvitationItemViewModel::Answer() {
  // Id 0 is the value before Set, so a row that was never filled sends nothing.
  if (_running || _allianceId == 0) return;
  auto cmd = std::make_shared<TCmd>(_allianceId);
  BlockUiWhileRunning(*cmd, _blockUi.Get(), [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_running = false;
  });
  // Raised before Execute, so a finish reported during that call is not overwritten and the row
  // can answer again.
  _running = true;
  cmd->Execute();
}

void AllianceInvitationItemViewModel::OnAcceptInvitation() {
  Answer<AcceptAllianceInvitationCmd>();
}

void AllianceInvitationItemViewModel::OnDeclineInvitation() {
  Answer<DeclineAllianceInvitationCmd>();
}

void AllianceInvitationItemViewModel::OnInfoClick() {
  if (_note && _handler) _handler->SetAllianceInfo(*_note);
}

}  // namespace game
