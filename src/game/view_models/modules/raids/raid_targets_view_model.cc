/*
 * Keeps the list of raid targets in step with the model and with the chosen tab. Tab clicks, raid
 * changes, the expired timer and finished queries mark the panel dirty, and Refresh then rebuilds
 * the rows, timer and labels. SelectedIds picks the ids from the tabs' selected flags, and the two
 * load methods ask for the records those ids lack. Players come before alliances, because an
 * alliance id is known only from a player's note. The sets of asked ids stop a refresh that
 * follows an answer from sending the same query again.
 */
#include "game/view_models/modules/raids/raid_targets_view_model.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/models/commands/error_handle_policy.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/raids/raid_view_model.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& TargetsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RaidTargetsViewModel");
  return log;
}

}  // namespace

RaidTargetsViewModel::RaidTargetsViewModel() {
  // The tabs are the panel's own, so their clicks may hold it plainly.
  const auto click = [this](const std::shared_ptr<core::ISelectable>& tab) { OnTabClick(tab); };
  // The three skull tabs use the category's number as their id, and SelectedIds casts it back, so
  // the two must stay equal.
  TabSkull1 = std::make_shared<TabButtonViewModel>(
      static_cast<int32_t>(RaidTargets::Category::Skull1), click);
  TabSkull2 = std::make_shared<TabButtonViewModel>(
      static_cast<int32_t>(RaidTargets::Category::Skull2), click);
  TabSkull3 = std::make_shared<TabButtonViewModel>(
      static_cast<int32_t>(RaidTargets::Category::Skull3), click);
  TabRevenge = std::make_shared<TabButtonViewModel>(RevengeTabId, click);
}

std::vector<std::shared_ptr<TabButtonViewModel>> RaidTargetsViewModel::Tabs() const {
  return {TabSkull1, TabSkull2, TabSkull3, TabRevenge};
}

void RaidTargetsViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  Active.Set(true);
  // The flags are set from the remembered id, since SelectedIds reads the flags and not
  // _lastSelectedTabId.
  for (const auto& tab : Tabs()) tab->SetSelected(tab->Id() == _lastSelectedTabId);
  // Forgetting the asked ids gives those that brought no record another try each time the panel
  // opens.
  _askedUserIds.clear();
  _askedAllianceIds.clear();
  _timerExpired = LeftTimer->TimerExpired.SubscribeScoped([this] { MarkAsDirty(); });
}

void RaidTargetsViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  Active.Set(false);
  // Dropping the subscription keeps a later expiry from marking the closed panel dirty.
  _timerExpired = {};
}

void RaidTargetsViewModel::OnMissClick() {
  if (Enabled()) Disable();
}

void RaidTargetsViewModel::OnTabClick(const std::shared_ptr<core::ISelectable>& tab) {
  // A click on the current tab ends here, so OnCategoryChanged is pushed for real changes only.
  if (!tab || tab->Id() == _lastSelectedTabId) return;
  _lastSelectedTabId = tab->Id();
  for (const auto& button : Tabs()) button->SetSelected(button->Id() == _lastSelectedTabId);
  MarkAsDirty();
  OnCategoryChanged.Push();
}

void RaidTargetsViewModel::OnItemSelected(const std::shared_ptr<RaidTargetItemViewModel>& item) {
  if (!item) return;
  // By user id: two players may share the low 32 bits.
  for (const auto& row : Targets) {
    // The clicked row is left as its own click set it, so a second click on it leaves no row
    // selected.
    if (row->UserId != item->UserId) row->SetSelected(false);
  }
}

void RaidTargetsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const SpRaidsWrapperReadonly* raids = model.User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

// Needs a model with a user. An empty optional means there is no attacker to show, while an empty
// vector means a category without players; Refresh shows both as an empty list but skips the
// loading for the first.
std::optional<std::vector<int64_t>> RaidTargetsViewModel::SelectedIds(
    const IGameplayModelReadonly& model) {
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  std::optional<RaidTargets::Category> category;
  for (const auto& tab : Tabs()) {
    if (!tab->Selected()) continue;
    if (tab->Id() != RevengeTabId) category = static_cast<RaidTargets::Category>(tab->Id());
    break;
  }
  // No category means the revenge tab is selected, or no tab at all; both take the last attacker.
  if (!category) {
    const auto attacker = raids ? raids->LastAttackerId() : std::nullopt;
    if (!attacker) return std::nullopt;
    return std::vector<int64_t>{*attacker};
  }
  if (!raids) return std::vector<int64_t>{};
  try {
    return raids->Targets(*category);
  } catch (const std::exception& e) {
    // The server's record lacks the category: its tab is empty, the others still show.
    if (_warnedCategories.insert(static_cast<int32_t>(*category)).second) {
      TargetsLog().Warn(e.what());
    }
    return std::vector<int64_t>{};
  }
}

void RaidTargetsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // HasUser has to be asked first, because HomeHasThiefsTable reads the user without checking. The
  // User() calls further down rely on this same result.
  const bool hasTable = model.HasUser() && RaidViewModel::HomeHasThiefsTable(model, *_staticData);
  RaidNotAvailable.Set(!hasTable);
  if (!hasTable) {
    core::CollectionSetterExtensions::Set(Targets, guard, std::vector<int64_t>{});
    LeftTimer->Stop();
    AttackLabel.Set(std::string());
    // RaidNotAvailable already explains the empty list here, so the notice about missing targets
    // stays off.
    NoTargets.Set(false);
    return;
  }

  // New lists from the server: what was asked for may be asked again.
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  // The target ids and the last attacker form one list that serves as a fingerprint. The
  // comparison below is by order too, so the same ids in another order also count as new lists.
  std::vector<int64_t> lists = raids ? raids->Targets() : std::vector<int64_t>{};
  if (const auto attacker = raids ? raids->LastAttackerId() : std::nullopt) {
    lists.push_back(*attacker);
  }
  if (lists != _askedForLists) {
    _askedForLists = std::move(lists);
    _askedUserIds.clear();
    _askedAllianceIds.clear();
  }

  const auto ids = SelectedIds(model);
  // The rows are filled before the loading starts, so players with cached notes show at once and
  // the others fill in on a later refresh.
  core::CollectionSetterExtensions::Set(Targets, guard, ids ? *ids : std::vector<int64_t>{});
  if (ids) {
    LoadMissingUsers(model, *ids);
    LoadMissingAlliances(model, *ids);
  }
  for (const auto& row : Targets) {
    // The Set above may have made new rows, so the callback is given to each row after it.
    row->SetSelectedCallback(
        [this](const std::shared_ptr<RaidTargetItemViewModel>& item) { OnItemSelected(item); });
  }

  const auto refreshAt = raids ? raids->TargetsWillBeRefreshedAt() : std::nullopt;
  // A time already reached starts nothing, so the refresh that follows an expiry does not start
  // the timer again for the same moment.
  if (refreshAt && *refreshAt > _time->UtcNow()) {
    LeftTimer->Start(refreshAt, core::DateFormatSize::Two, std::nullopt);
  }

  const auto statics = _staticData->Data();
  // The label shows used attacks, not those left: a limit of 5 with 3 left gives 2 of 5, and 7
  // left gives max(-2, 0), which is 0.
  const int32_t limit = statics && statics->Raids ? statics->Raids->AttacksLimit : 0;
  const int32_t left = raids ? raids->AttacksLeft() : 0;
  // A server count above the limit shows no negative use.
  AttackLabel.Set(_localization->LocalizeFormat(RaidKey, std::max(limit - left, 0), limit));
  NoTargets.Set(Targets.Count() == 0);
}

void RaidTargetsViewModel::LoadMissingUsers(const IGameplayModelReadonly& model,
                                            const std::vector<int64_t>& ids) {
  // One query runs at a time. Ids skipped here are not marked as asked, so a later refresh can
  // still pick them up.
  if (_usersQueryRunning) return;
  std::vector<int64_t> missing;
  for (const int64_t id : ids) {
    if (model.UserNotes().Contains(id) || _askedUserIds.count(id)) continue;
    // The list may name a player twice: for ids 5, 7, 5 with 7 cached, only one 5 is sent.
    if (std::find(missing.begin(), missing.end(), id) == missing.end()) missing.push_back(id);
  }
  if (missing.empty()) return;
  // Ids are marked before the answer arrives. An id the server leaves out would otherwise be asked
  // for again after every successful query, because success triggers a refresh.
  _askedUserIds.insert(missing.begin(), missing.end());
  _usersQueryRunning = true;
  auto cmd = std::make_shared<GetNotesCmd>();
  cmd->AddUserIds(missing);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  // The weak references let the panel be destroyed while the query is still running.
  cmd->IfOk([weak = WeakFrom(this)](auto&) {
       if (auto self = weak.lock()) self->MarkAsDirty();
     })
      .IfFinished([weak = WeakFrom(this)] {
        if (auto self = weak.lock()) self->_usersQueryRunning = false;
      });
  cmd->Execute();
}

void RaidTargetsViewModel::LoadMissingAlliances(const IGameplayModelReadonly& model,
                                                const std::vector<int64_t>& ids) {
  if (_alliancesQueryRunning) return;
  std::vector<int64_t> missing;
  for (const int64_t id : ids) {
    const std::shared_ptr<const UserNote> note = model.UserNotes().Get(id);
    // A player whose note is still loading is passed over; the refresh after that query finds the
    // note and its alliance.
    if (!note || !note->AllianceId) continue;
    const int64_t alliance = *note->AllianceId;
    if (model.AllianceNotes().Contains(alliance) || _askedAllianceIds.count(alliance)) continue;
    // Several listed players may share an alliance, which is then requested once.
    if (std::find(missing.begin(), missing.end(), alliance) == missing.end()) {
      missing.push_back(alliance);
    }
  }
  if (missing.empty()) return;
  _askedAllianceIds.insert(missing.begin(), missing.end());
  _alliancesQueryRunning = true;
  auto cmd = std::make_shared<GetAllianceNotesCmd>();
  cmd->AddAllianceIds(missing);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->IfOk([weak = WeakFrom(this)](auto&) {
       if (auto self = weak.lock()) self->MarkAsDirty();
     })
      .IfFinished([weak = WeakFrom(this)] {
        if (auto self = weak.lock()) self->_alliancesQueryRunning = false;
      });
  cmd->Execute();
}

}  // namespace game
