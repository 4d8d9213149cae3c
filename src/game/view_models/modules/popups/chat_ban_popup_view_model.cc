/*
 * Each opening resets the choices, the click commands overwrite them, and blocking turns the final
 * reason and length into one command.
 */
#include "game/view_models/modules/popups/chat_ban_popup_view_model.h"

#include <memory>

#include "game/models/gameplay/modules/chat/commands/ban_user_in_chat_cmd.h"

namespace game {

void ChatBanPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  const ::game::UserNote& note = navigation->UserNote;
  Title.SetLocalizedValue(PopupTitleKey);
  Name.Set(note.Name);
  Level.SetLocalizedValue(LevelLocalizationKey, note.Level);
  // These defaults make a block without any picking valid, and clear what an earlier opening left
  // behind.
  _reason = _localization->Localize(ReasonVulgarKey);
  _minutes = BanDay;
  _otherReasonChosen = false;
  OtherReason.Set(std::string());
  IsOtherReasonEmpty.Set(false);
  SocialId.Set("(SocialId: " + note.SocialId + ")");
}

void ChatBanPopupViewModel::PickListedReason(const char* key) {
  _reason = _localization->Localize(key);
  IsOtherReasonEmpty.Set(false);
  _otherReasonChosen = false;
}

void ChatBanPopupViewModel::OnBlockClick() {
  const auto& navigation = Navigation();
  if (!navigation) return;
  // The typed text is read at the moment of blocking, so later edits count; an empty one keeps the
  // popup open.
  if (_otherReasonChosen) {
    const auto& typed = OtherReason.Value();
    if (!typed || typed->empty()) {
      IsOtherReasonEmpty.Set(true);
      return;
    }
    _reason = *typed;
  }
  auto cmd = std::make_shared<BanUserInChatCmd>(navigation->UserNote.Id, _minutes, _reason);
  cmd->IfOk([navigation](auto& done) {
    const auto& output = done.Output();
    // A command that completed may still carry a refusal in its output, hence the second test.
    if (output && output->Value.Success) navigation->Block();
  });
  cmd->Execute();
  Close();
}

}  // namespace game
