/*
 * Set compares what a row depends on with what its last fill read, and FillSender rewrites the
 * sender's part only when something differs. A tap on the avatar either toggles the action panel
 * or addresses the sender; the panel's flags come from the alliance's invitations and from a ban
 * query sent to the server model. Callbacks hold the row weakly, and those that change what the
 * row shows also check the message id, since the row may have been refilled before the reply. The
 * running flags are cleared whatever message is shown by then.
 */
#include "game/view_models/modules/chat/chat_item_view_model.h"

#include <utility>
#include <vector>

#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_moderator_cmd.h"
#include "game/models/gameplay/modules/chat/commands/mark_chat_messages_read_cmds.h"
#include "game/models/gameplay/modules/chat/commands/unban_user_in_chat_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/popups/navigation/chat_ban_popup_navigation.h"

namespace game {
namespace {

bool PlayerIsModerator(const IGameplayModelReadonly& model) {
  const UserChatWrapperReadonly* chat = model.HasUser() ? model.User().Chat() : nullptr;
  return chat && chat->IsModerator();
}

}  // namespace

// Reads the user without a check for an own message, so `_isOwnMessage` must already be set for
// this message: it is true only when the model has a user. An own record is a new object at each
// call, with default values left where the hero or the alliance is null.
std::shared_ptr<const UserNote> ChatItemViewModel::SenderNote(const IGameplayModelReadonly& model,
                                                              const ChatMessage& message) const {
  if (!_isOwnMessage) return model.UserNotes().Get(message.UserId);
  auto own = std::make_shared<UserNote>();
  own->Id = message.UserId;
  if (const IUserHeroWrapperReadonly* hero = model.User().Hero()) {
    own->AvatarTypeId = hero->Avatar();
    own->Name = hero->Name();
    own->Level = hero->Level();
  }
  if (const ISpUserAllianceWrapperReadonly* alliance = model.User().Alliance()) {
    own->AllianceId = alliance->Id();
  }
  own->IsChatModerator = PlayerIsModerator(model);
  return own;
}

// Two nulls match, so a row still waiting for its note is not refilled each time. For another
// player a different object means a replaced record, and its values are not compared.
bool ChatItemViewModel::ShowsNote(const std::shared_ptr<const UserNote>& note) const {
  if (note == _note) return true;
  if (!_isOwnMessage || !note || !_note) return false;
  // These are the values SenderNote fills. One added there must be compared here too, or a change
  // of it alone would leave the player's own row as it was.
  return note->Id == _note->Id && note->AvatarTypeId == _note->AvatarTypeId &&
         note->Name == _note->Name && note->Level == _note->Level &&
         note->AllianceId == _note->AllianceId && note->IsChatModerator == _note->IsChatModerator;
}

void ChatItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                            const State& state) {
  if (!state.Message) return;
  const ChatMessage& message = *state.Message;
  const IGameplayModelReadonly& model = *guard.Model();
  // Must run before the ids below are overwritten, as it compares them with those of the previous
  // message.
  if (message.Id != _messageId || !(state.RoomId == _roomId) || message.UserId != _senderId) {
    // Another message: nothing learned of the previous sender stays, and its panel closes.
    ClosePanel();
    IsBan.Set(false);
    CanSendAllianceInvitation.Set(false);
    CanCancelAllianceInvitation.Set(false);
    // Without a stored fill `sameFill` is false, so the new message is filled in full even when
    // its sender and time equal the previous ones.
    _fill.reset();
  }
  _messageId = message.Id;
  _senderId = message.UserId;
  _roomId = state.RoomId;
  // The callbacks are taken before the early return below, so a row whose fill is skipped still
  // calls the current list's functions.
  _onSelect = state.OnSelect;
  _onMarkAsRead = state.OnMarkAsRead;
  // Kept for the comparison below: when the model's user changes, a message can turn from own to
  // foreign or back without its id changing.
  const bool wasOwnMessage = _isOwnMessage;
  _isOwnMessage = model.HasUser() && message.UserId == model.User().Id();

  // The message's own values can change in place; everything else the row shows comes from
  // records that are replaced, never changed.
  if (Text.Value() != message.Text) Text.Set(message.Text);
  IsRead.Set(message.IsRead);
  // The locale is part of the fill because the time is shown as localized text: the same moment
  // under another locale must be written again.
  Fill fill{.messageTime = state.MessageTime,
            .locale = _localization->Locale(),
            .isAllianceRoom = state.IsAllianceRoom,
            .playerIsModerator = PlayerIsModerator(model)};
  auto note = SenderNote(model, message);
  // Null both for a sender without an alliance and for an alliance whose note is not held yet.
  // When that note arrives, the pointer differs from `_alliance` and the row is refilled.
  auto alliance = note && note->AllianceId ? model.AllianceNotes().Get(*note->AllianceId)
                                           : std::shared_ptr<const AllianceNote>();
  const bool sameFill = _fill && wasOwnMessage == _isOwnMessage &&
                        _fill->messageTime == fill.messageTime && _fill->locale == fill.locale &&
                        _fill->isAllianceRoom == fill.isAllianceRoom &&
                        _fill->playerIsModerator == fill.playerIsModerator && ShowsNote(note) &&
                        alliance == _alliance;
  // The same id FillSender gives the rating places, so the check in the skipped fill and the full
  // fill agree on whose places are shown.
  const int64_t placesOf = note ? note->Id : message.UserId;
  if (sameFill) {
    // With no note the name comes from the message, whose values can change in place, so it is
    // checked even when the fill is skipped.
    if (!note && Name.Value() != message.UserName) Name.Set(message.UserName);
    // The comparison above does not cover the places, so they are asked separately and set again
    // only when they no longer match.
    if (!RatingsPlaces->Shows(placesOf, note)) RatingsPlaces->Set(placesOf);
    return;
  }

  Time.Set(_localization->GetLocalTime(state.MessageTime));
  // In an alliance room this is false even for a moderator, which also keeps the block actions
  // from being refreshed there.
  IsModerator.Set(!state.IsAllianceRoom && fill.playerIsModerator);
  // Stored before FillSender, which reads the two notes from the fields and not from its argument.
  _note = std::move(note);
  _alliance = std::move(alliance);
  _fill = std::move(fill);
  FillSender(state);
}

void ChatItemViewModel::FillSender(const State& state) {
  // The row owns the avatar, so a strong pointer kept in its handler would hold the row alive
  // through its own child.
  auto select = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>&) {
    if (auto self = weak.lock()) self->OnAvatarSelect();
  };
  if (!_note) {
    // Until the note comes the row names the message's own sender, never the previous row's.
    Avatar->Set({0, false, std::move(select)});
    AllianceAbbr.Set(std::string());
    Name.Set(state.Message->UserName);
    RatingsPlaces->Set(state.Message->UserId);
    IsMessageFromModerator.Set(false);
    return;
  }
  Avatar->Set({static_cast<int32_t>(_note->AvatarTypeId), false, std::move(select)});
  if (_alliance) {
    if (_alliance->Logo) UserAllianceLogo->Set(*_alliance->Logo);
    AllianceAbbr.Set(_alliance->ShortName);
  } else {
    AllianceAbbr.Set(std::string());
  }
  Name.Set(_note->Name);
  RatingsPlaces->Set(_note->Id);
  IsMessageFromModerator.Set(!state.IsAllianceRoom && _note->IsChatModerator);
}

void ChatItemViewModel::OnAvatarSelect() {
  if (_isOwnMessage || !_note) return;
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // Only a leader may invite, and only a sender without an alliance who has reached the required
  // level: with 10 required, level 10 passes and level 9 does not.
  _isInvitationPossible = own && own->InAlliance() && alliance && !_note->AllianceId &&
                          own->RankId() == AllianceMemberRankId::Leader &&
                          _note->Level >= alliance->Membership().Members().RequiredLevel();
  if (_isInvitationPossible || IsModerator.Value()) {
    // Toggled before the two refreshes, which return at once when the panel is closed: a second
    // tap closes it and sends no ban query.
    IsMessageSelect.Set(!IsMessageSelect.Value());
    RefreshAllianceActions(model);
    RefreshModeratorActions();
    return;
  }
  OnWriteToClick();
}

// Exactly one of the two flags ends up true: cancel when the sender is among the alliance's
// invitations, send otherwise. The loop runs to its end because it also counts them for the limit.
void ChatItemViewModel::RefreshAllianceActions(const IGameplayModelReadonly& model) {
  if (!IsMessageSelect.Value() || !_isInvitationPossible) return;
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  if (!alliance) return;
  int64_t count = 0;
  bool invited = false;
  for (const auto& invitation : alliance->Membership().Invitations().All()) {
    ++count;
    if (invitation && invitation->UserId == _senderId) invited = true;
  }
  CanCancelAllianceInvitation.Set(invited);
  CanSendAllianceInvitation.Set(!invited);
  // At or over the limit: a count above it (the limit lowered since) offers no more.
  const auto statics = _static->Data();
  // With a maximum of 20, a count of 20 or 21 sets the flag and 19 does not. Without static data
  // the limit counts as not reached.
  _isInvitationLimitReached =
      statics && statics->Alliance && count >= statics->Alliance->MaxInvitations;
}

void ChatItemViewModel::RefreshModeratorActions() {
  if (!IsMessageSelect.Value() || !IsModerator.Value()) return;
  // Asked anew each time a moderator opens the panel, for this row's room alone.
  auto cmd = std::make_shared<ChatGetBanInfoModeratorCmd>(_senderId, std::vector{_roomId});
  // The counter's value is captured with the question. If it was 0 then and a block has raised it
  // to 1, the reply is dropped and the flag set by the block stays.
  cmd->IfOk([weak = WeakFrom(this), messageId = _messageId, room = _roomId.Id,
             changes = _banChanges](auto& done) {
    auto self = weak.lock();
    if (!self || !self->StillShows(messageId) || !done.Output()) return;
    // A block or unblock since the question: its answer tells more than this one.
    if (self->_banChanges != changes) return;
    const auto& rooms = done.Output()->Value.RoomsInfos;
    if (!rooms) return;
    const auto entry = rooms->find(room);
    // A reply without an entry for the room leaves the flag as it was.
    if (entry != rooms->end()) self->IsBan.Set(entry->second.UserBanned);
  });
  cmd->Execute();
}

void ChatItemViewModel::OnWriteToClick() {
  // Both the shared pointer and the function inside it may be empty; a row without a name passes
  // an empty string.
  if (_onSelect && *_onSelect) (*_onSelect)(Name.Value().value_or(std::string()));
  ClosePanel();
}

void ChatItemViewModel::OnInviteClick() {
  ClosePanel();
  if (_inviting) return;
  {
    // The guard lives only in this block, so the model is no longer held by it when the popup
    // opens or the command runs.
    auto guard = _models->ReadOrUseCurrent();
    const ISpAllianceWrapperReadonly* alliance = guard.Model()->Alliance();
    _isMembersLimitReached = alliance && alliance->Membership().Members().LimitReached();
  }
  // When both limits are reached, the members limit decides the title and the text.
  if (_isMembersLimitReached || _isInvitationLimitReached) {
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Title = _localization->Localize(_isMembersLimitReached ? MembersLimitTitleKey
                                                                  : InvitationLimitTitleKey);
    alert->Description = _localization->Localize(
        _isMembersLimitReached ? MembersLimitDescriptionKey : InvitationLimitDescriptionKey);
    alert->Buttons = DialogButton::Ok;
    alert->Open();
    return;
  }
  auto cmd = std::make_shared<AddAllianceInvitationCmd>(_senderId);
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_inviting = false;
  });
  // Raised before Execute: if the command finished within that call, setting it afterwards would
  // leave it true and block later invitations.
  _inviting = true;
  cmd->Execute();
}

void ChatItemViewModel::OnCancelInviteClick() {
  ClosePanel();
  if (_cancellingInvitation) return;
  auto cmd = std::make_shared<CancelAllianceInvitationCmd>(_senderId);
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_cancellingInvitation = false;
  });
  _cancellingInvitation = true;
  cmd->Execute();
}

void ChatItemViewModel::OnBlockClick() {
  ClosePanel();
  if (!_note) return;
  auto navigation = std::make_shared<ChatBanPopupNavigation>(*_note);
  // Runs when the popup reports a block, not when it opens. Raising the counter makes a ban reply
  // still on its way stale.
  navigation->IfBlock([weak = WeakFrom(this), messageId = _messageId] {
    auto self = weak.lock();
    if (!self || !self->StillShows(messageId)) return;
    ++self->_banChanges;
    self->IsBan.Set(true);
  });
  navigation->Open();
}

void ChatItemViewModel::OnUnblockClick() {
  ClosePanel();
  if (_unbanning) return;
  // Raised before the command is sent, so an earlier ban reply cannot bring the old state back
  // while the unblock runs. If the unblock fails, `IsBan` keeps its value.
  ++_banChanges;
  auto cmd = std::make_shared<UnbanUserInChatCmd>(_senderId);
  auto weak = WeakFrom(this);
  cmd->IfOk([weak, messageId = _messageId] {
       auto self = weak.lock();
       if (self && self->StillShows(messageId)) self->IsBan.Set(false);
     })
      .IfFinished([weak] {
        // Cleared on any end and without the message check, or a row reused meanwhile could never
        // unblock again.
        if (auto self = weak.lock()) self->_unbanning = false;
      });
  _unbanning = true;
  cmd->Execute();
}

void ChatItemViewModel::OnMessageRead() {
  // A read message (the view's mark firing again, the room marked read meanwhile) counts once.
  if (IsRead.Value() || _marking) return;
  auto cmd = std::make_shared<MarkChatMessageReadCmd>(_roomId.Id, _messageId);
  auto weak = WeakFrom(this);
  cmd->IfOk([weak, messageId = _messageId] {
       auto self = weak.lock();
       // Checked again on reply: if Set has marked the row read meanwhile, lowering the list's
       // counter here would count the message twice.
       if (!self || !self->StillShows(messageId) || self->IsRead.Value()) return;
       self->IsRead.Set(true);
       if (self->_onMarkAsRead && *self->_onMarkAsRead) (*self->_onMarkAsRead)();
     })
      .IfFinished([weak] {
        if (auto self = weak.lock()) self->_marking = false;
      });
  _marking = true;
  cmd->Execute();
}

}  // namespace game
