/*
 * Builds the invitation rows out of two notes caches, asking for what they lack. Refresh checks
 * each invitation's alliance and inviter; when a note is neither cached nor known to be
 * unanswered, it sends a query through Ask and leaves the rows as they are. A successful reply
 * records the ids it lacked and marks the view model dirty, so that a further Refresh can build
 * the rows. OnEnabled raises the enabling number, which makes replies to earlier queries void.
 */
#include "game/view_models/modules/alliances/alliance_invitation_tab_view_model.h"

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& InvitationTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceInvitationTabViewModel");
  return log;
}

// Keeps in `unknown` the asked ids that the reply's notes lack, one warning each.
template <class TNotes>
void KeepUnanswered(const std::vector<int64_t>& ids, const TNotes& notes,
                    std::set<int64_t>& unknown, const char* what) {
  std::set<int64_t> answered;
  if (notes) {
    for (const auto& note : *notes) {
      if (note) answered.insert(note->Id);
    }
  }
  for (int64_t id : ids) {
    // The insert tells whether the id is new: two invitations from one inviter put that id into
    // the list twice but give one warning.
    if (!answered.contains(id) && unknown.insert(id).second) {
      InvitationTabLog().Warn(std::string("no note of ") + what + " " + std::to_string(id));
    }
  }
}

}  // namespace

void AllianceInvitationTabViewModel::Set(IAllianceInfoHandler* handler) {
  _handler = handler;
  if (Enabled()) MarkAsDirty();
}

void AllianceInvitationTabViewModel::OnEnabled() {
  ++_enabling;
  // Forgetting the unanswered ids lets the new enabling ask for them once more.
  _unknownAlliances.clear();
  _unknownInviters.clear();
}

void AllianceInvitationTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                               core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const ISpUserAllianceWrapperReadonly* own = model.User().Alliance()) {
    subscriber.Enable(own->OnChanged);
  }
}

void AllianceInvitationTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  if (!own || own->Invitations().empty()) {
    ShowEmptyStub.Set(true);
    AllianceInvitation.Clear();
    return;
  }
  ShowEmptyStub.Set(false);
  const auto& invitations = own->Invitations();
  std::vector<int64_t> allianceIds;
  std::vector<int64_t> inviterIds;
  bool alliancesReady = true;
  bool invitersReady = true;
  for (const auto& invitation : invitations) {
    if (!invitation) continue;
    allianceIds.push_back(invitation->AllianceId);
    inviterIds.push_back(invitation->InviterUserId);
    // An id is ready when its note is cached or a reply has already come without it. With
    // alliances 5 and 7, 5 cached and 7 in the unknown set, nothing more is asked and both rows
    // can be built.
    alliancesReady = alliancesReady && (model.AllianceNotes().Contains(invitation->AllianceId) ||
                                        _unknownAlliances.contains(invitation->AllianceId));
    invitersReady = invitersReady && (model.UserNotes().Contains(invitation->InviterUserId) ||
                                      _unknownInviters.contains(invitation->InviterUserId));
  }
  if (!alliancesReady) AskAllianceNotes(allianceIds);
  if (!invitersReady) AskInviterNotes(inviterIds);
  // Both queries are started before this return, so neither waits for the other; rows shown
  // earlier stay until all the notes are settled.
  if (!alliancesReady || !invitersReady) return;
  std::vector<AllianceInvitationItemSettableData> rows;
  int32_t index = 0;
  for (const auto& invitation : invitations) {
    if (!invitation) continue;
    // The number is raised after the null check, so a skipped entry leaves no gap: of three
    // invitations with the second null, the rows are 1 and 2.
    rows.push_back({.Index = ++index,
                    .AllianceId = invitation->AllianceId,
                    .AllianceNote = model.AllianceNotes().Get(invitation->AllianceId),
                    .InviterUserNote = model.UserNotes().Get(invitation->InviterUserId),
                    .AllianceInfoHandler = _handler});
  }
  core::CollectionSetterExtensions::Set(AllianceInvitation, guard, rows);
}

template <class TCmd>
void AllianceInvitationTabViewModel::Ask(std::shared_ptr<TCmd> cmd, const std::vector<int64_t>& ids,
                                         bool AllianceInvitationTabViewModel::*asking,
                                         std::set<int64_t> AllianceInvitationTabViewModel::*unknown,
                                         const char* what) {
  if (this->*asking) return;
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  cmd->IfOk([weak, enabling, ids, unknown, what](auto& done) {
       auto self = weak.lock();
       if (!self || !self->StillShown(enabling)) return;
       // Recorded before marking dirty; otherwise the next Refresh would find the same ids missing
       // and want the same query again.
       if (done.Output()) KeepUnanswered(ids, done.Output()->Value.Notes, (*self).*unknown, what);
       self->MarkAsDirty();
     })
      .IfFinished([weak, asking] {
        // Not tied to the enabling: the flag must drop even when the reply itself is ignored, or
        // no later query of this kind could start.
        if (auto self = weak.lock()) (*self).*asking = false;
      });
  this->*asking = true;
  cmd->Execute();
}

void AllianceInvitationTabViewModel::AskAllianceNotes(const std::vector<int64_t>& ids) {
  // Ask tests this flag too; testing it here spares building a command that would be dropped.
  if (_askingAlliances) return;
  auto cmd = std::make_shared<GetAllianceNotesCmd>();
  cmd->AddAllianceIds(ids);
  Ask(cmd, ids, &AllianceInvitationTabViewModel::_askingAlliances,
      &AllianceInvitationTabViewModel::_unknownAlliances, "the inviting alliance");
}

void AllianceInvitationTabViewModel::AskInviterNotes(const std::vector<int64_t>& ids) {
  if (_askingInviters) return;
  auto cmd = std::make_shared<GetUserNotesCmd>(true);
  cmd->Of(ids);
  Ask(cmd, ids, &AllianceInvitationTabViewModel::_askingInviters,
      &AllianceInvitationTabViewModel::_unknownInviters, "the inviting player");
}

}  // namespace game
