#pragma once

// The main quest window ("MainQuestForm"): the strip of the tabs the player's state shows
// (challenges, loyalty, session chests, premium, map events) with their counts and marks, the
// challenge chest panel, the two switches the window's layout reads, the challenge chest opened
// by itself while the challenge tab shows and the points reach it, and the premium offer popup
// offered when the player closes the window. The other tabs' contents are root view models of
// their own views. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/challenge_chest/challenges_view_model.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"

namespace game {

class MainQuestViewModel final
    : public WindowGameplayRefreshableViewModel<MainQuestFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<MainQuestFormNavigation>;

 public:
  std::shared_ptr<ChallengesViewModel> DailyChallenges = ChallengesViewModel::Create();
  core::BoolProperty DailyChallengesEnable;
  core::BoolProperty WeeklyLoyaltyEnabled;
  core::Collection<TabButtonViewModel> Tabs;
  core::IntProperty SelectedTabIndex;  // a MainQuestFormTabs

  VIEW_MODEL(MainQuestViewModel, Base, VM_FIELD(DailyChallenges), VM_FIELD(DailyChallengesEnable),
             VM_FIELD(WeeklyLoyaltyEnabled), VM_FIELD(Tabs), VM_FIELD(SelectedTabIndex))

  // Every tab button's click.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);

  // The buttons of the tabs the player's state shows, in ascending tab id.
  std::vector<TabButtonViewModel::TabData> TabData(const IGameplayModelReadonly& model);

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Closes the window, then offers the premium popup by the ultra offer's rule.
  void OnClose() override;

 private:
  bool ChallengeReward(const IGameplayModelReadonly& model) const;
  bool SessionCard(const IGameplayModelReadonly& model) const;
  bool PremiumShown(const IGameplayModelReadonly& model) const;
  bool NewDailyChallengesEnabled() const;
  void SetTabs(const IGameplayModelReadonly& model);
  // Opens the challenge chest when the points reach it and no opening runs.
  void OpenChestIfReached(const IGameplayModelReadonly& model);
  void ReportSelectedTab() const;
  void ApplyUltraOfferRule();

  bool _rewardPopupShow = false;
  // The points and the chest's points of the last failed opening: the chest is not asked for
  // again until one of them changes or the window opens again.
  std::optional<std::pair<int32_t, int32_t>> _failedOpening;
  std::shared_ptr<core::ISelectable> _selectedTab;
  int32_t _selectedTabIndex = 0;

  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
