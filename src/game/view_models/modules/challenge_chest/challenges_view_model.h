#pragma once

// The challenge chest panel, the content of the main-quest window's challenge tab: the chest the
// challenge points fill (its name, banner and points), the four tab buttons with their badges, the
// selected tab's description and countdown, and the four tab bodies. Set chooses the tab of the
// challenge the window was opened for. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_build_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"
#include "game/view_models/modules/challenge_chest/challenge_craft_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_daily_kill_view_models.h"

namespace game {

class ChallengesViewModel final : public RootGameplayRefreshableViewModel,
                                  public core::ISettableViewModel<std::optional<int32_t>> {
 public:
  static constexpr std::string_view BannerFormat = "challengechest_{0}";

  core::StringProperty ChestName;
  core::StringProperty BannerName;
  core::StringProperty TabDescription;
  core::StringProperty TabTimer;
  core::DoubleProperty CurrentProgress;
  core::DoubleProperty CurrentSliderProgress;
  core::DoubleProperty NeedProgress;
  core::IntProperty SelectedTabIndex;
  core::IntProperty CurrentChestPoints;
  core::Collection<TabButtonViewModel> Tabs;
  std::shared_ptr<DailyChallengeViewModel> Daily = std::make_shared<DailyChallengeViewModel>();
  std::shared_ptr<ChallengeKillViewModel> Kill = std::make_shared<ChallengeKillViewModel>();
  std::shared_ptr<ChallengeCraftViewModel> Craft = std::make_shared<ChallengeCraftViewModel>();
  std::shared_ptr<ChallengeBuildViewModel> Build = std::make_shared<ChallengeBuildViewModel>();

  VIEW_MODEL(ChallengesViewModel, RootGameplayRefreshableViewModel, VM_FIELD(ChestName),
             VM_FIELD(BannerName), VM_FIELD(TabDescription), VM_FIELD(TabTimer),
             VM_FIELD(CurrentProgress), VM_FIELD(CurrentSliderProgress), VM_FIELD(NeedProgress),
             VM_FIELD(SelectedTabIndex), VM_FIELD(CurrentChestPoints), VM_FIELD(Tabs),
             VM_FIELD(Daily), VM_FIELD(Kill), VM_FIELD(Craft), VM_FIELD(Build))

  // The providers are made in tab order; while the new daily challenges are off, the daily tab's
  // provider is the cards' one.
  static std::shared_ptr<ChallengesViewModel> Create();

  // Fills the tab buttons and selects the tab that lists the challenge (the daily tab for none, or
  // an id no current challenge has).
  void Set(const std::optional<int32_t>& challengeId) override;
  // Every tab button's click; also called by Set.
  void OnTabClick(const std::shared_ptr<core::ISelectable>& tab);

 protected:
  ChallengesViewModel() = default;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The tab position of the challenge: 3 build, 2 kill, 1 craft, else 0.
  static int32_t TabOf(const IGameplayModelReadonly& model, int32_t challengeId);
  std::string ChestNameText(const IGameplayModelReadonly& model) const;
  std::string TimerText(const IGameplayModelReadonly& model) const;
  void RefreshTimer(core::GuardRef<IGameplayModelReadonly> guard);
  TabButtonViewModel::TabData TabRecord(size_t index);

  std::array<std::unique_ptr<IChallengeChestTabDataProvider>, 4> _tabProviders;
  std::weak_ptr<core::ISelectable> _lastTab;  // a button of Tabs; none before the first selection

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
