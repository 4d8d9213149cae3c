/*
 * Builds the tab buttons of the factions form and routes their selection. The strip's Set only
 * stores the wanted ids and marks it dirty; Refresh filters them and hands one record per shown
 * tab to the collection. A record marked as selected clicks its own button, whose callback leads
 * to the strip's OnTabClick, where the selection moves and listeners are told. Taps and
 * SetSelectedTabIndex go through the same button click. Each button works out its own lock and
 * reward marks from the player's factions.
 */
#include "game/view_models/modules/factions/faction_tab_view_model.h"

#include <algorithm>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/factions/faction_events.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"
#include "game/view_models/modules/hud/panels/faction_reward_mark.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& FactionTabsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionTabViewModel");
  return log;
}

// Translates a tab id into its faction. Any other id, the information tab's included, gives
// nullopt, which the button treats as having no faction to watch.
std::optional<FactionType> FactionOfTab(int32_t tabId) {
  switch (static_cast<FactionFormTabs>(tabId)) {
    case FactionFormTabs::Defenders:
      return FactionType::Defenders;
    case FactionFormTabs::Wizards:
      return FactionType::Wizards;
    case FactionFormTabs::Rogues:
      return FactionType::Rogues;
    default:
      return std::nullopt;
  }
}

}  // namespace

void FactionTabButtonViewModel::Set(const Data& data) {
  _factionType = FactionOfTab(data.FactionFormTabId);
  _onClick = data.OnClick;
  _id = data.FactionFormTabId;
  TabSelected.Set(data.Selected);
  IconIndex.Set(data.FactionFormTabId);
  // Clicks only after _id and _onClick are stored, because the strip reads Id() from the button it
  // is handed.
  if (data.Selected) OnTabClick();
  // The button may now stand for another faction, so its old subscriptions no longer fit.
  MarkAsDirtyAndResubscribe();
}

void FactionTabButtonViewModel::OnTabClick() {
  if (IsLocked.Value() || !_onClick) return;
  // Needs the button to be owned by a shared_ptr, since shared_from_this supplies the pointer for
  // the callback.
  _onClick(std::static_pointer_cast<FactionTabButtonViewModel>(shared_from_this()));
}

void FactionTabButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
  if (!_factionType || !factions) return;
  // A faction the player's part lacks is left out.
  if (const auto faction = factions->One(*_factionType)) {
    subscriber.Enable(faction->OnChanged);
    subscriber.Enable(faction->Achievements().OnChanged);
  }
  // The lock depends on the factions as a whole, so this is watched even when the tab's own
  // faction is missing.
  subscriber.Enable(factions->OnChanged);
}

void FactionTabButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Refresh(guard);
  if (!_factionType) {
    HasReward.Set(false);
    return;
  }
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
  // With no faction data yet, both marks keep their last values.
  if (!factions) return;
  const auto statics = _staticData->Data();
  // Locked before the first faction event has been given.
  IsLocked.Set(factions->NextEventWillBeFirst() && !RunningFactionEvent(model, statics.get()));
  const auto faction = factions->One(*_factionType);
  HasReward.Set(faction && FactionHasRewardToClaim(*faction, statics.get()));
}

void FactionTabViewModel::Set(std::vector<int32_t> tabsIndexes, int32_t selectedIndex) {
  // With ids 1, 2, 3 and a selection of 7, the selection becomes 1. An empty list leaves it as
  // given. The check has to precede the move below, which gives the list away.
  if (!tabsIndexes.empty() &&
      std::find(tabsIndexes.begin(), tabsIndexes.end(), selectedIndex) == tabsIndexes.end()) {
    selectedIndex = tabsIndexes.front();
  }
  _tabsIndexes = std::move(tabsIndexes);
  _selectedTabIndex = selectedIndex;
  MarkAsDirty();
}

void FactionTabViewModel::OnTabClick(const std::shared_ptr<FactionTabButtonViewModel>& clicked) {
  if (!clicked) return;
  // A different button object with the same id stands for the same tab, so the earlier one is
  // deselected only when the ids differ too.
  if (_selected && _selected != clicked && _selected->Id() != clicked->Id()) {
    _selected->SetSelected(false);
  }
  _selected = clicked;
  _selected->SetSelected(true);
  _selectedTabIndex = clicked->Id();
  SelectedTab.Set(_selectedTabIndex);
  // Raised last, so a listener that reads SelectedTab or SelectedTabIndex() sees the new id.
  // Clicking the selected tab again raises it again.
  SelectedItemChanges.Raise(_selectedTabIndex);
}

void FactionTabViewModel::SetSelectedTabIndex(int32_t position) {
  // The position counts shown buttons and is not a tab id: with the information tab hidden, the
  // buttons after it move one place forward.
  if (position < 0 || position >= Tabs.Count()) {
    FactionTabsLog().WarnFormat("No tab at position {0} of {1}", position, Tabs.Count());
    return;
  }
  // Uses the button's own click, so a locked tab stays unselected here as well.
  Tabs.At(position)->OnTabClick();
}

void FactionTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* factions = model.HasUser() ? model.User().Factions() : nullptr) {
    subscriber.Enable(factions->OnChanged);
  }
  // The quests decide whether the information tab shows.
  if (const auto* quests = model.HasUser() ? model.User().AdventureQuests() : nullptr) {
    subscriber.Enable(quests->OnChanged);
  }
}

void FactionTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const auto statics = _staticData->Data();
  // Worked out anew at each refresh, so the information tab comes and goes with the player's
  // faction quests.
  const bool hasFactionQuest = !FactionQuestsOf(*guard.Model(), statics.get()).empty();
  std::vector<int32_t> shown;
  for (const int32_t id : _tabsIndexes) {
    if (id != static_cast<int32_t>(FactionFormTabs::Info) || hasFactionQuest) shown.push_back(id);
  }
  // A selected tab without a shown button gives way to the first button.
  if (!shown.empty() && std::find(shown.begin(), shown.end(), _selectedTabIndex) == shown.end()) {
    _selectedTabIndex = shown.front();
  }
  std::vector<FactionTabButtonData> data;
  data.reserve(shown.size());
  for (const int32_t id : shown) {
    FactionTabButtonData button;
    button.FactionFormTabId = id;
    button.Selected = id == _selectedTabIndex;
    // The strip owns the buttons through Tabs, so a strong pointer in their callbacks would form a
    // cycle and keep both alive.
    button.OnClick = [weak =
                          WeakFrom(this)](const std::shared_ptr<FactionTabButtonViewModel>& tab) {
      if (const auto self = weak.lock()) self->OnTabClick(tab);
    };
    data.push_back(std::move(button));
  }
  // Comes after _selectedTabIndex is settled: setting the selected record clicks its button, which
  // calls back into OnTabClick and writes that field.
  core::CollectionSetterExtensions::Set(Tabs, data);
}

}  // namespace game
