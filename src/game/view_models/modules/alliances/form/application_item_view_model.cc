/*
 * Shows one applicant and sends the command for the tapped button. Set stores the user id that the
 * commands are built with; Accept checks the members limit first, while Reject and Remove go
 * straight to Run, which lets one command at a time through.
 */
#include "game/view_models/modules/alliances/form/application_item_view_model.h"

#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& ApplicationItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ApplicationItemViewModel");
  return log;
}

}  // namespace

void ApplicationItemViewModel::Set(const Data& data) {
  const UserNote* note = data.Note.get();
  // An id of 0 marks a row without a note, and Run refuses to send anything for it.
  _userId = note ? note->Id : 0;
  IsRequest.Set(data.IsRequest);
  Avatar->Set({note ? static_cast<int32_t>(note->AvatarTypeId) : 0, false, nullptr});
  RatingsPlaces->Set(_userId);
  Name.Set(note ? note->Name : std::string());
  Level.SetLocalizedValue(MemberItemViewModel::LevelKey, note ? note->Level : 0);
}

template <class TCmd>
void ApplicationItemViewModel::Run() {
  if (_running || _userId == 0) return;
  std::shared_ptr<TCmd> cmd;
  try {
    cmd = std::make_shared<TCmd>(_userId);
  } catch (const base::Exception& e) {
    // The alliance went away since the row was shown.
    ApplicationItemLog().Warn(std::string("Not sent: ") + e.what());
    return;
  }
  // Attached before Execute, and the flag is raised before it too: a command finishing inside
  // Execute would otherwise leave `_running` set and the row dead to taps. The weak pointer covers
  // a row destroyed in the meantime.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_running = false;
  });
  _running = true;
  cmd->Execute();
}

void ApplicationItemViewModel::OnAccept() {
  bool full = false;
  {
    // The guard lives only in this block, so it is released before a command runs or the alert
    // opens.
    auto guard = _models->ReadOrUseCurrent();
    const ISpAllianceWrapperReadonly* alliance = guard.Model()->Alliance();
    // With no alliance loaded this stays false, and the attempt goes on to Run, where a command
    // that cannot be built is logged and dropped.
    full = alliance && alliance->Membership().Members().LimitReached();
  }
  if (!full) {
    Run<AcceptAllianceRequestCmd>();
    return;
  }
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok;
  alert->Title = _localization->Localize(MembersLimitTitleKey);
  alert->Description = _localization->Localize(MembersLimitDescriptionKey);
  alert->Open();
}

void ApplicationItemViewModel::OnReject() { Run<DeclineAllianceRequestCmd>(); }

void ApplicationItemViewModel::OnRemove() { Run<CancelAllianceInvitationCmd>(); }

}  // namespace game
