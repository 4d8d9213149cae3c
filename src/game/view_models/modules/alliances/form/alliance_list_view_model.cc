/*
 * Runs the alliance list screen, which has two sub tabs and a state saying whether the list, an
 * alliance's information or its members are shown. Refresh rebuilds the tab buttons from
 * SelectedTabIndex and enables the matching sub tab; button clicks come back through
 * OnTabButtonClick to the same switch. Opening another alliance changes the state at once and
 * sends a visit command, whose reply later fills AllianceInfo and Members. Counters of enablings
 * and visits are captured with each request, so that a late reply cannot overwrite a newer screen.
 */
#include "game/view_models/modules/alliances/form/alliance_list_view_model.h"

#include <map>
#include <optional>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AllianceListLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceListViewModel");
  return log;
}

}  // namespace

// Any value other than InvitationTab gives "ListTab".
std::string ToString(AllianceListTabs tab) {
  return tab == AllianceListTabs::InvitationTab ? "InvitationTab" : "ListTab";
}

void AllianceListViewModel::OnEnabled() {
  // A new number makes replies to visits sent before this enabling fail their check, even though
  // the view model is enabled again.
  ++_enabling;
  _selectedButton = nullptr;
  SetState(AllianceListState::List);
  SelectedTabIndex.Set(static_cast<int32_t>(AllianceListTabs::ListTab));
}

void AllianceListViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  subscriber.Enable(guard.Model()->AllianceWrapperChanged);
}

void AllianceListViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  // Zero for a member or without a membership record. With three invitations outside an alliance,
  // the invitation button gets 3 and the list button 0.
  const int32_t invitations =
      own && !own->InAlliance() ? static_cast<int32_t>(own->Invitations().size()) : 0;
  // The callback goes to buttons in this view model's own Tabs, so a strong pointer could close an
  // ownership cycle.
  auto click = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
    if (auto self = weak.lock()) self->OnTabButtonClick(button);
  };
  std::vector<TabButtonData> tabs;
  for (const AllianceListTabs tab : {AllianceListTabs::ListTab, AllianceListTabs::InvitationTab}) {
    const int32_t id = static_cast<int32_t>(tab);
    tabs.push_back({.FormId = id,
                    .OnClick = click,
                    .Count = tab == AllianceListTabs::InvitationTab ? invitations : 0,
                    .HasReward = false,
                    .Select = id == SelectedTabIndex.Value(),
                    .TabName = _localization->Localize(base::Format(
                        base::RuntimeFormat(AllianceListTabNameKey), EnumLowerCase(tab))),
                    .ForceShowMark = std::nullopt});
  }
  core::CollectionSetterExtensions::Set(Tabs, tabs);
  // Runs on every refresh, so the selected sub tab is set and enabled again even when the
  // selection has not changed.
  SwitchSubTab();
}

// Changes the state and the back button together, so the button is hidden exactly in the List
// state.
void AllianceListViewModel::SetState(AllianceListState state) {
  ListState.Set(static_cast<int32_t>(state));
  ShowBackButton.Set(state != AllianceListState::List);
}

void AllianceListViewModel::SetSelectedIndex(int32_t index) {
  SelectedTabIndex.Set(index);
  // While disabled only the index is stored, and no sub tab is switched on.
  if (Enabled()) SwitchSubTab();
}

// The other sub tab is disabled first, so the two are not enabled together, and the handler is set
// before Enable so the tab has it from the start. An index that is not InvitationTab falls to the
// list.
void AllianceListViewModel::SwitchSubTab() {
  if (SelectedTabIndex.Value() == static_cast<int32_t>(AllianceListTabs::InvitationTab)) {
    if (ListTab->Enabled()) ListTab->Disable();
    InvitationTab->Set(this);
    InvitationTab->Enable();
  } else {
    if (InvitationTab->Enabled()) InvitationTab->Disable();
    ListTab->Set(this);
    ListTab->Enable();
  }
}

void AllianceListViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& button) {
  // Ids are compared as well as pointers, since Refresh sets the buttons anew: a different object
  // with the same id stands for the same tab and needs no deselecting.
  if (_selectedButton && _selectedButton != button && _selectedButton->Id() != button->Id()) {
    _selectedButton->SetSelected(false);
  }
  _selectedButton = button;
  button->SetSelected(true);
  SetSelectedIndex(button->Id());
}

void AllianceListViewModel::OnBackButtonClick() {
  switch (static_cast<AllianceListState>(ListState.Value())) {
    case AllianceListState::AllianceInfo:
    case AllianceListState::UserAllianceInfo:
      SetState(AllianceListState::List);
      break;
    // Members go back to the alliance's information, and a second step leads to the list. Only the
    // state changes: no new visit is sent, and AllianceInfo keeps its contents.
    case AllianceListState::MembersInfo:
      SetState(AllianceListState::AllianceInfo);
      break;
    default:
      break;
  }
}

void AllianceListViewModel::SetAllianceInfo(const ::game::AllianceNote& note) {
  // Must come before the command, because the reply is applied only in this state.
  SetState(AllianceListState::AllianceInfo);
  auto cmd = std::make_shared<VisitAllianceCmd>(note.Id, note.SegmentId);
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  // Opening alliance A and then B numbers the visits 1 and 2; A's reply carries 1, no longer
  // matches and is dropped. The note is captured by value because the caller's reference may be
  // gone by then.
  const int64_t visit = ++_visits;
  cmd->IfOk([weak, enabling, visit, note](auto& done) {
    auto self = weak.lock();
    // Only the latest visit, while its screen is the one shown.
    if (!self || !self->Enabled() || self->_enabling != enabling || self->_visits != visit ||
        self->ListState.Value() != static_cast<int32_t>(AllianceListState::AllianceInfo)) {
      return;
    }
    if (done.Output()) self->ApplyVisit(note, done.Output()->Value);
  });
  cmd->Execute();
}

// Sends no command. Leaving the AllianceInfo state also makes the reply of a visit still under way
// fail its check, so it cannot replace what is set here.
void AllianceListViewModel::SetUserAllianceInfo() {
  SetState(AllianceListState::UserAllianceInfo);
  AllianceInfo->Set({.AllianceNote = nullptr,
                     .AllianceMembersInfoHandler = this,
                     .AllianceData = nullptr,
                     .NeedShowMemberButton = false});
}

void AllianceListViewModel::ApplyVisit(const ::game::AllianceNote& note,
                                       const VisitAllianceOut& reply) {
  // FillMembers dereferences GameData without a test, so this check has to come first.
  if (!reply.GameData) {
    AllianceListLog().Warn("the visit of alliance " + std::to_string(note.Id) +
                           " brought no data; the screen keeps what it showed");
    return;
  }
  AllianceInfo->Set({.AllianceNote = std::make_shared<const ::game::AllianceNote>(note),
                     .AllianceMembersInfoHandler = this,
                     .AllianceData = reply.GameData,
                     .NeedShowMemberButton = true});
  FillMembers(reply);
}

void AllianceListViewModel::FillMembers(const VisitAllianceOut& reply) {
  // Indexes the notes by id for the lookup below; of two notes with one id the later stays.
  std::map<int64_t, std::shared_ptr<const UserNote>> notes;
  if (reply.UserNotes) {
    for (const auto& note : *reply.UserNotes) {
      if (note) notes[note->Id] = note;
    }
  }
  std::vector<MemberItemState> states;
  const auto& membership = reply.GameData->MembershipData;
  if (membership && membership->Members) {
    for (const auto& member : *membership->Members) {
      if (!member) continue;
      const auto found = notes.find(member->UserId);
      // A member without a note keeps a row: members 7 and 9 with a note for 7 alone give two
      // states, the second with a null Note.
      states.push_back({.Member = member,
                        .Note = found == notes.end() ? nullptr : found->second,
                        .MissionPoints = 0});
    }
  } else {
    AllianceListLog().Warn("the visited alliance's data has no member list");
  }
  // Sorted before the collection is set, as the rows are built from this vector. When the member
  // list was absent the vector is empty, which clears the rows of the alliance visited before.
  SortMembersLeaderFirst(states);
  // The named guard has to outlive ref, which is made from it, until the collection is set.
  auto guard = _models->ReadOrUseCurrent();
  const core::GuardRef<IGameplayModelReadonly> ref = guard;
  core::CollectionSetterExtensions::Set(Members, ref, states);
  IsEmptyMembers.Set(Members.Count() == 0);
}

}  // namespace game
