/*
 * Shows either the members or the applicants of the player's alliance, picked by State, and sells
 * the next size extension. Refresh stores the player's id, then RefreshMembers or
 * RefreshApplications collects the user notes its rows need. Ids without a usable note go to
 * AskNotes, whose answer marks the view model dirty so that a later Refresh can build the rows.
 * _askedNotes and _askingNotes keep that loop from asking for the same id twice. Command and popup
 * callbacks hold weak pointers, so a pending one does not keep the tab alive.
 */
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MembersTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MembersTabViewModel");
  return log;
}

// Null without static data or without its alliance part; callers then show a request limit of 0
// and offer no extension.
const StaticAllianceData* AllianceStatics(const std::shared_ptr<const StaticData>& data) {
  return data && data->Alliance ? &*data->Alliance : nullptr;
}

// Higher level first; ids without a note after those with one, in their order.
void SortByLevel(std::vector<std::shared_ptr<const UserNote>>& notes) {
  // Stable, so players of equal level keep the order in which the alliance lists them.
  std::stable_sort(
      notes.begin(), notes.end(),
      [](const std::shared_ptr<const UserNote>& a, const std::shared_ptr<const UserNote>& b) {
        // Two nulls compare as equal and a null never goes before a note. Without this line the
        // level comparison would dereference a null.
        if (!a || !b) return a && !b;
        return a->Level > b->Level;
      });
}

}  // namespace

void MembersTabViewModel::OnEnabled() {
  // Gives this showing its own number, which StillShown compares with the number an answer was
  // asked under.
  ++_enabling;
  // Ids asked for in an earlier showing may be asked for again in this one, and the warning may be
  // logged once more.
  _askedNotes.clear();
  _warnedNotes = false;
  State.Set(static_cast<int32_t>(MembersTabState::Members));
  auto weak = WeakFrom(this);
  // Resubscribes as well as refreshes, because the membership subscription in Subscribe depends on
  // the alliance being loaded.
  WaitForLoadedAlliance(*_initialization, [weak] {
    if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
  });
  _initialization->Enable();
}

void MembersTabViewModel::OnDisabled() { _initialization->Disable(); }

void MembersTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  subscriber.Enable(model.AllianceWrapperChanged);
  if (model.HasUser()) {
    if (const ISpUserAllianceWrapperReadonly* own = model.User().Alliance()) {
      subscriber.Enable(own->OnChanged);
    }
  }
  // The callback dereferences model.Alliance(), so it relies on the initialization to run it only
  // when there is an alliance.
  _initialization->Ready(guard,
                         [&] { subscriber.Enable(model.Alliance()->Membership().OnChanged); });
  const StaticAllianceData* statics = AllianceStatics(_staticData->Data());
  RequestsTotal.Set(statics ? statics->MaxRequests : 0);
}

void MembersTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  // Outside an alliance the properties and lists keep their last values.
  if (!own || !own->InAlliance()) return;
  // Must be stored before the lists are refreshed: RefreshMembers and RecomputeCanShowMe find the
  // player's own row by this id.
  _currentUserId = model.User().Id();
  if (const auto rank = own->RankId()) RankId.Set(static_cast<int32_t>(*rank));
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  if (!alliance) return;
  if (State.Value() == static_cast<int32_t>(MembersTabState::Members)) {
    RefreshMembers(guard, *alliance);
  } else {
    ShowExtendButton.Set(false);
    RefreshApplications(guard, *alliance);
  }
  const auto& members = alliance->Membership().Members();
  // Reads as count against limit, for example "12/30". The counters are set in either state, also
  // while the rows still wait for notes.
  MembersCount.Set(std::to_string(members.Count()) + "/" + std::to_string(members.Limit()));
  RequestsCurrent.Set(static_cast<int32_t>(alliance->Membership().Requests().All().size()));
}

void MembersTabViewModel::RefreshMembers(core::GuardRef<IGameplayModelReadonly> guard,
                                         const ISpAllianceWrapperReadonly& alliance) {
  const IGameplayModelReadonly& model = *guard.Model();
  std::vector<MemberItemState> states;
  std::vector<int64_t> missing;
  for (const auto& member : alliance.Membership().Members().All()) {
    if (!member) continue;
    auto note = model.UserNotes().Get(member->UserId);
    // A cached note without an alliance id counts as missing here, while RefreshApplications
    // accepts any cached note.
    if (!note || !note->AllianceId) missing.push_back(member->UserId);
    states.push_back({.Member = member, .Note = std::move(note), .MissionPoints = 0});
  }
  // While notes are awaited the rows of the previous refresh stay. The show-me flag and the
  // extension need no notes, so they are still brought up to date.
  if (!missing.empty() && !AskNotes(missing)) {
    RecomputeCanShowMe();
    RefreshExtension(alliance);
    return;
  }
  SortMembersLeaderFirst(states);
  core::CollectionSetterExtensions::Set(Members, guard, states);
  auto weak = WeakFrom(this);
  // Only the player's own row is watched, since its visibility alone decides CanShowMe.
  for (const auto& row : Members) {
    if (row->UserId() != _currentUserId) continue;
    row->IfVisibilityChanged([weak](MemberItemViewModel&) {
      if (auto self = weak.lock()) self->RecomputeCanShowMe();
    });
    break;
  }
  RecomputeCanShowMe();
  RefreshExtension(alliance);
}

// Builds one list from two sources. Unlike the members list it is emptied while notes are awaited:
// rows stays empty, and ApplicationsTotal becomes 0 with it.
void MembersTabViewModel::RefreshApplications(core::GuardRef<IGameplayModelReadonly> guard,
                                              const ISpAllianceWrapperReadonly& alliance) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto requests = alliance.Membership().Requests().All();
  const auto invitations = alliance.Membership().Invitations().All();
  std::vector<int64_t> missing;
  for (const auto& request : requests) {
    if (request && !model.UserNotes().Contains(request->UserId)) missing.push_back(request->UserId);
  }
  for (const auto& invitation : invitations) {
    if (invitation && !model.UserNotes().Contains(invitation->UserId)) {
      missing.push_back(invitation->UserId);
    }
  }
  std::vector<ApplicationItemData> rows;
  if (missing.empty() || AskNotes(missing)) {
    // After AskNotes has given up on an id, Get may still yield null; such entries are kept and
    // sorted to the end of their group.
    std::vector<std::shared_ptr<const UserNote>> requestNotes;
    for (const auto& request : requests) {
      if (request) requestNotes.push_back(model.UserNotes().Get(request->UserId));
    }
    std::vector<std::shared_ptr<const UserNote>> invitationNotes;
    for (const auto& invitation : invitations) {
      if (invitation) invitationNotes.push_back(model.UserNotes().Get(invitation->UserId));
    }
    // The groups are sorted apart, so requests stay ahead of invitations whatever the levels: a
    // request of level 5 comes before an invitation of level 40.
    SortByLevel(requestNotes);
    SortByLevel(invitationNotes);
    for (auto& note : requestNotes) rows.push_back({.Note = std::move(note), .IsRequest = true});
    for (auto& note : invitationNotes)
      rows.push_back({.Note = std::move(note), .IsRequest = false});
  }
  core::CollectionSetterExtensions::Set(Applications, rows);
  ApplicationsTotal.Set(Applications.Count());
}

void MembersTabViewModel::RefreshExtension(const ISpAllianceWrapperReadonly& alliance) {
  const StaticAllianceData* statics = AllianceStatics(_staticData->Data());
  const auto next = statics ? statics->SizeExtensionFor(alliance) : std::nullopt;
  ShowExtendButton.Set(next.has_value());
  // Without a next extension the price and labels keep their last values behind the hidden button.
  // Past this line statics is not null, as next can only come from it.
  if (!next) return;
  // A price without a 32-bit value shows 0.
  ExtendPrice.Set(CheckedConvert<int32_t>(next->Price.Crystals).value_or(0));
  ExtendMembersCount.SetLocalizedValue(ExtendCountKey, next->Count);
  // The size with all extensions bought, not the current limit: a default of 20 with extensions of
  // 5 and 10 gives 35.
  int32_t largest = statics->DefaultSize;
  if (statics->SizeExtensions) {
    for (const auto& extension : *statics->SizeExtensions) largest += extension.Count;
  }
  MaxCountLabel.SetLocalizedValue(MaxCountKey, largest);
}

void MembersTabViewModel::RecomputeCanShowMe() {
  std::shared_ptr<MemberItemViewModel> own;
  for (const auto& row : Members) {
    if (row->UserId() == _currentUserId) {
      own = row;
      break;
    }
  }
  // The state is tested because the row's visibility callback can arrive while the applications
  // are shown. A leader never gets the button, nor does a player whose row is not in the list.
  CanShowMe.Set(own && State.Value() == static_cast<int32_t>(MembersTabState::Members) &&
                RankId.Value() != static_cast<int32_t>(AllianceMemberRankId::Leader) &&
                !own->IsVisible.Value());
}

// True tells the caller to build its list now, even if some notes are still missing. With ids 7
// and 8 where 7 was asked for before, only 8 is sent and the result is false; once both were asked
// for and no command runs, the result is true.
bool MembersTabViewModel::AskNotes(const std::vector<int64_t>& ids) {
  std::vector<int64_t> toAsk;
  for (int64_t id : ids) {
    if (!_askedNotes.contains(id)) toAsk.push_back(id);
  }
  // One command at a time. Even when each id was already asked for, the list has to wait while an
  // answer is under way.
  if (_askingNotes) return false;
  if (toAsk.empty()) {
    // Refreshes can come often, so the warning is logged once per enabling.
    if (std::exchange(_warnedNotes, true)) return true;
    MembersTabLog().Warn("no note of " + std::to_string(ids.size()) +
                         " players after asking; their rows show what is cached");
    return true;
  }
  // Recorded when sent, not when answered. Otherwise an id the answer does not cover would be
  // asked for again by the refresh that the answer triggers, without end.
  _askedNotes.insert(toAsk.begin(), toAsk.end());
  auto cmd = std::make_shared<GetUserNotesCmd>(true);
  cmd->Of(toAsk);
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  cmd->IfOk([weak, enabling] {
       auto self = weak.lock();
       if (self && self->StillShown(enabling)) self->MarkAsDirty();
     })
      .IfFinished([weak] {
        if (auto self = weak.lock()) self->_askingNotes = false;
      });
  // Set before Execute, so that a command finishing inside that call leaves the flag cleared.
  _askingNotes = true;
  cmd->Execute();
  return false;
}

// Changing State does not fill a list by itself; the refresh requested here does, choosing the
// list by the new state.
void MembersTabViewModel::OnMembers() {
  State.Set(static_cast<int32_t>(MembersTabState::Members));
  MarkAsDirty();
}

void MembersTabViewModel::OnApplications() {
  State.Set(static_cast<int32_t>(MembersTabState::Applications));
  MarkAsDirty();
}

// Does nothing when the player has no row, for example before the first list is built.
void MembersTabViewModel::ShowMeInMembers() {
  for (const auto& row : Members) {
    if (row->UserId() == _currentUserId) {
      row->ShowItAsFirst();
      return;
    }
  }
}

// Decides under the read guard, then acts without it: the next extension and the affordability are
// copied out of the block, so no popup is opened while the model is held.
void MembersTabViewModel::ExtendAlliance() {
  std::optional<StaticAllianceData::SizeExtension> next;
  bool enough = false;
  {
    auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const StaticAllianceData* statics = AllianceStatics(_staticData->Data());
    const ISpAllianceWrapperReadonly* alliance = model.Alliance();
    if (statics && alliance) next = statics->SizeExtensionFor(*alliance);
    const auto* account = model.HasUser() ? model.User().Account() : nullptr;
    // A missing user or account counts as not enough and leads to the minibank.
    enough = next && account && account->HasEnough(next->Price);
  }
  if (!next) {
    MembersTabLog().Warn("no size extension left to buy");
    return;
  }
  if (!enough) {
    std::make_shared<MinibankPopupNavigation>(next->Price,
                                              PurchaseReason::NotEnoughForAllianceExtend())
        ->Open();
    return;
  }
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  alert->Title = _localization->Localize(ConfirmPurchaseTitleKey);
  alert->Description = _localization->Localize(ConfirmPurchaseDescriptionKey);
  alert->When(DialogButton::Yes, [weak = WeakFrom(this)] {
    auto self = weak.lock();
    // The alert may outlive the tab, and a second confirmation may come while an extension is
    // still being sent; neither sends a command.
    if (!self || self->_extending) return;
    std::shared_ptr<ExtendAllianceCmd> cmd;
    // Creating the command can throw. This happens before _extending is set, so a failure here
    // does not block later purchases.
    try {
      cmd = std::make_shared<ExtendAllianceCmd>();
    } catch (const base::Exception& e) {
      MembersTabLog().Warn(std::string("Extension not sent: ") + e.what());
      return;
    }
    cmd->IfFinished([weak] {
      if (auto tab = weak.lock()) tab->_extending = false;
    });
    // Set before Execute for the same reason as the flag in AskNotes.
    self->_extending = true;
    cmd->Execute();
  });
  alert->Open();
}

}  // namespace game
