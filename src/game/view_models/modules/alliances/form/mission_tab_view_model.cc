/*
 * Builds the category buttons of the missions bar and moves the selection between them. Set
 * computes each button's state with MissionTabStateOf and gives it a handler that leads back to
 * OnTabButtonClick. A user's click and SetSelectedTabIndex therefore end in the same method, which
 * updates the selection and then tells the listeners. The selection is held twice, as an index and
 * as the button itself.
 */
#include "game/view_models/modules/alliances/form/mission_tab_view_model.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/enum_lower_case.h"

namespace game {
namespace {

const StaticAllianceMissionsData* TabBarMissionStatics(const StaticData* data) {
  return data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
}

}  // namespace

// Active outranks the other states and returns at once; the rest are only noted, since a later
// mission of the category may still be running. One mission with a reward followed by a running
// one gives Active.
MissionTabState MissionTabStateOf(const IGameplayModelReadonly& model,
                                  const StaticAllianceMissionsData* statics,
                                  AllianceMissionCategory category) {
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  if (!membership) return MissionTabState::Tizer;
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  const auto joined = membership->JoinDate();
  bool hasReward = false;
  bool failed = false;
  for (const auto& own : membership->Missions().All()) {
    if (!own) continue;
    const auto type = own->Type(statics);
    if (!type || type->Category != category) continue;
    const auto mission = alliance ? alliance->Missions().One(own->Id) : nullptr;
    const bool allianceFinished = mission && mission->Finished;
    // A mission the alliance does not list counts as unfinished on its side, so it is Active until
    // the player's own record is finished.
    if (!own->Finished && !allianceFinished) return MissionTabState::Active;
    // Skips missions the player finished before the alliance did. Past this line mission is not
    // null, which the end date below needs.
    if (!allianceFinished || own->RewardClaimed) continue;
    // A mission without a claimable reward is a failure only for someone who joined before its
    // end: with an end of 1000 and a join at 1200 it is ignored.
    if (own->CanClaimReward(statics)) {
      hasReward = true;
    } else if (!own->OutroShown && joined && *joined < mission->WillBeFinishedAt) {
      failed = true;
    }
  }
  if (hasReward) return MissionTabState::HasReward;
  return failed ? MissionTabState::Failed : MissionTabState::Tizer;
}

void MissionTabViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                              const std::vector<int32_t>& tabsIndexes, int32_t selectedTab) {
  _selectedTabIndex = selectedTab;
  // Held for the whole method, because missions points into it.
  const auto statics = _static->Data();
  const StaticAllianceMissionsData* missions = TabBarMissionStatics(statics.get());
  std::vector<MissionTabButtonData> tabs;
  tabs.reserve(tabsIndexes.size());
  // The buttons belong to this view model, so a strong pointer in their handlers would form a
  // cycle.
  auto weak = WeakFrom(this);
  for (const int32_t id : tabsIndexes) {
    const auto category = static_cast<AllianceMissionCategory>(id);
    tabs.push_back(
        {.OnClick =
             [weak](const std::shared_ptr<core::ISelectable>& tab) {
               if (auto self = weak.lock()) self->OnTabButtonClick(tab);
             },
         .Select = id == selectedTab,
         .TabName = _localization->Localize(
             base::Format(base::RuntimeFormat(MissionTabNameKey), EnumLowerCase(category))),
         .TabState = static_cast<int32_t>(MissionTabStateOf(*guard.Model(), missions, category)),
         .MissionCategoryId = id});
  }
  core::CollectionSetterExtensions::Set(Tabs, tabs);
  // The button can be looked up only after the collection is set, as that creates or reuses the
  // buttons.
  for (const auto& tab : Tabs) {
    if (tab->Id() == selectedTab) _selectedTab = tab;
  }
}

void MissionTabViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  // Compared by id, so a click on the selected category does not switch it off first. The event is
  // still raised for such a click.
  if (_selectedTab && _selectedTab->Id() != clickedTab->Id()) _selectedTab->SetSelected(false);
  _selectedTab = clickedTab;
  _selectedTab->SetSelected(true);
  // Index and property are updated before the event, so a listener reading them sees the new
  // category.
  _selectedTabIndex = clickedTab->Id();
  SelectedTab.Set(clickedTab->Id());
  SelectedItemChanges.Raise(clickedTab->Id());
}

void MissionTabViewModel::SetSelectedTabIndex(int32_t value) {
  _selectedTabIndex = value;
  for (const auto& tab : Tabs) {
    if (tab->Id() == value) {
      // Goes through the button's own handler. The loop must end right after it, because a
      // listener may refill Tabs during the click.
      tab->OnTabClick();
      return;
    }
  }
  throw base::InvalidOperationException("No missions tab button of category " +
                                        std::to_string(value));
}

void MissionTabViewModel::OnDisabled() {
  _selectedTabIndex.reset();
  _selectedTab = nullptr;
}

}  // namespace game
