/*
 * Fills a member row and carries out its confirmed actions. Set derives the row's identity and its
 * three permission flags from the member, the note and the player's own membership. Each action
 * goes through Confirm, which ties the answer to the user id shown when the question opened, and
 * then through RunBlocking, which builds and executes the command. The sort helper orders the
 * states before rows are made from them.
 */
#include "game/view_models/modules/alliances/form/member_item_view_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/alliances/block_ui_while_running.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MemberItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MemberItemViewModel");
  return log;
}

// 0 the leader, 1 a member with a note, 2 one without.
int32_t RankOfPlace(const MemberItemState& state) {
  // Tested before the note, so a leader whose note is not held still comes first.
  if (state.Member && state.Member->Rank == AllianceMemberRankId::Leader) return 0;
  return state.Note ? 1 : 2;
}

}  // namespace

// A note of level 12, the leader at level 5, a member without a note and a note of level 30 come
// out as leader, 30, 12, no note.
void SortMembersLeaderFirst(std::vector<MemberItemState>& states) {
  std::stable_sort(states.begin(), states.end(),
                   [](const MemberItemState& a, const MemberItemState& b) {
                     const int32_t placeA = RankOfPlace(a);
                     const int32_t placeB = RankOfPlace(b);
                     if (placeA != placeB) return placeA < placeB;
                     // Both notes exist here, since equal places of 1 mean each state has one. For
                     // places 0 and 2 the result is false either way round, which makes them equal
                     // and lets the stable sort keep their order.
                     return placeA == 1 && a.Note->Level > b.Note->Level;
                   });
}

void MemberItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const State& state) {
  // Dropped before anything else so that the former member's action cannot fire for the new one. A
  // caller therefore has to register its callback after Set.
  _onVisibilityChanged = nullptr;
  const IGameplayModelReadonly& model = *guard.Model();
  const UserNote* note = state.Note.get();
  const AllianceMember* member = state.Member.get();
  // Falls back to the membership record, so a row without a note still has an id, although its
  // rating places are set for 0.
  _userId = note ? note->Id : member ? member->UserId : 0;
  Name.Set(note ? note->Name : std::string());
  Level.SetLocalizedValue(LevelKey, note ? note->Level : 0);
  Avatar->Set({note ? static_cast<int32_t>(note->AvatarTypeId) : 0, false, nullptr});
  RatingsPlaces->Set(note ? note->Id : 0);
  const bool rowLeads = member && member->Rank == AllianceMemberRankId::Leader;
  IsMemberLeader.Set(rowLeads);
  MissionPoints.Set(state.MissionPoints);

  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  const std::optional<int64_t> ownAlliance = own ? own->Id() : std::nullopt;
  // False without a note or when the player has no alliance, which switches off all three actions
  // below.
  const bool sameAlliance = note && ownAlliance && note->AllianceId == ownAlliance;
  const bool playerLeads = own && own->RankId() == AllianceMemberRankId::Leader;
  const bool rowIsPlayer = model.HasUser() && note && note->Id == model.User().Id();
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // Counted in the loaded alliance, not in the list being shown; while none is loaded the alliance
  // cannot be removed.
  const bool alone =
      alliance && alliance->Membership().Members().Count(AllianceMemberRankId::Member, true) == 1;
  // When a leader views an ordinary member of the same alliance, only the kick is offered. An
  // ordinary member sees leaving on their own row and nothing on the others. The leader's row can
  // offer removal alone, and only when the count above is 1.
  CanRemoveMember.Set(sameAlliance && !rowLeads && playerLeads);
  CanLeaveAlliance.Set(sameAlliance && !rowLeads && rowIsPlayer);
  CanRemoveAlliance.Set(sameAlliance && rowLeads && alone);
}

void MemberItemViewModel::OnVisibilityChanged(bool oldValue, bool newValue) {
  if (oldValue == newValue || !_onVisibilityChanged) return;
  // A copy: the action may set the row anew.
  auto action = _onVisibilityChanged;
  action(*this);
}

void MemberItemViewModel::Confirm(const char* titleKey, std::string description,
                                  std::function<void()> run) {
  auto navigation = std::make_shared<AlertPopupNavigation>();
  navigation->Buttons = DialogButton::Yes | DialogButton::Cancel;
  navigation->Title = _localization->Localize(titleKey);
  navigation->Description = std::move(description);
  navigation->IsCancellable = true;
  auto weak = WeakFrom(this);
  // Rows are reused, so the id is fixed at opening: if the question was asked for user 41 and the
  // row now shows 57, Yes does nothing.
  const int64_t userId = _userId;
  navigation->When(DialogButton::Yes, [weak, userId, run = std::move(run)] {
    auto self = weak.lock();
    if (!self || self->_userId != userId) return;
    run();
  });
  navigation->Open();
}

template <class TCmd, class... TArgs>
void MemberItemViewModel::RunBlocking(const char* what, TArgs... args) {
  // Checked when Yes is pressed, not when the question opens, so a second confirmed action is
  // dropped while the first one runs.
  if (_running) return;
  std::shared_ptr<TCmd> cmd;
  try {
    cmd = std::make_shared<TCmd>(args...);
  } catch (const base::Exception& e) {
    // The alliance or its note went away while the question was open.
    MemberItemLog().Warn(std::string(what) + " not sent: " + e.what());
    return;
  }
  // The completion callback is attached and `_running` raised before Execute, so a command that
  // finishes at once still clears the flag.
  BlockUiWhileRunning(*cmd, _blockUi.Get(), [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_running = false;
  });
  _running = true;
  cmd->Execute();
}

void MemberItemViewModel::OnRemoveAlliance() {
  const auto settings = _settings->Get<AllianceSettings>();
  // Missing settings give a period of 0 hours instead of stopping the question.
  const double hours = settings ? settings->DeletionPeriodHours : 0;
  const std::string period =
      _localization->LocalizeTime(hours * 3600, core::DateFormatSize::Two, true);
  std::string description = _localization->Localize(RemoveAllianceDescriptionKey);
  // Replaces the first placeholder only, 3 being the length of "{0}"; a text without one is shown
  // unchanged.
  if (const auto at = description.find("{0}"); at != std::string::npos) {
    description.replace(at, 3, period);
  }
  Confirm(RemoveAllianceTitleKey, std::move(description), [weak = WeakFrom(this)] {
    // Removal sends the same command as leaving; only the texts and the log label differ.
    if (auto self = weak.lock()) self->RunBlocking<LeaveAllianceCmd>("Removal");
  });
}

void MemberItemViewModel::OnRemoveMember() {
  Confirm(KickTitleKey, _localization->Localize(KickDescriptionKey),
          [weak = WeakFrom(this), userId = _userId] {
            if (auto self = weak.lock()) self->RunBlocking<KickFromAllianceCmd>("Kick", userId);
          });
}

void MemberItemViewModel::OnLeave() {
  Confirm(LeaveTitleKey, _localization->Localize(LeaveDescriptionKey), [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->RunBlocking<LeaveAllianceCmd>("Leave");
  });
}

}  // namespace game
