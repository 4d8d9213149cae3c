#pragma once

// The build tab of the challenge chest panel: its button's reward badge and advance mark, the list
// of the player's build challenges whose reward is not taken (in the home sector only), and their
// cells, whose button opens the crafting tab for an object still to craft, or selects the crafted
// object for placing in furniture build mode. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/challenge_chest/challenge_cells.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"

namespace game {

struct Challenge;

class BuildTabDataProvider final : public core::SimpleViewModel,
                                   public IChallengeChestTabDataProvider {
 public:
  static constexpr std::string_view Header = "l10n:main-form/challenge-chests/tab/build#label";
  static constexpr std::string_view Description =
      "l10n:main-form/challenge-chests/tab/build#description";

  VIEW_MODEL(BuildTabDataProvider, core::SimpleViewModel)

  BuildTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                       core::ILocalization& localization);

  ChallengeTabId Id() const override { return ChallengeTabId::Build; }
  TabButtonViewModel::TabData& GetTabData() override { return _tabData; }
  const std::string& GetTabDescription() const override { return _description; }
  // Outside the home sector neither badge nor mark. In it, the badge while a completed build
  // challenge waits for its claim (no change while it shows already), else the mark while some
  // build challenge can be advanced now.
  bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool CanAdvance(const IGameplayModelReadonly& model, const Challenge& challenge) const;

  TabButtonViewModel::TabData _tabData;
  std::string _description;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class ChallengeBuildItemViewModel final : public BaseChallengeItemViewModel {
 public:
  static constexpr std::string_view ProgressFormat = "{0}/{1}";

  core::BoolProperty CanBuild;
  core::BoolProperty ShowResultItem;
  core::BoolProperty ShowUpgradeMessage;
  core::BoolProperty IsUpgradeTask;
  core::Collection<ChallengeBuildTaskItemViewModel> Tasks;
  std::shared_ptr<ChallengeBuildTaskItemViewModel> ResultItem =
      std::make_shared<ChallengeBuildTaskItemViewModel>();

  VIEW_MODEL(ChallengeBuildItemViewModel, BaseChallengeItemViewModel, VM_FIELD(CanBuild),
             VM_FIELD(ShowResultItem), VM_FIELD(ShowUpgradeMessage), VM_FIELD(IsUpgradeTask),
             VM_FIELD(Tasks), VM_FIELD(ResultItem), VM_COMMAND(Build))

  ChallengeBuildItemViewModel() = default;

  // The button: without a crafted object in the furniture storage, the crafting tab at the
  // object's representation; with one, every form, popup and the tooltip closed, the object chosen
  // for placing (silently) and, once chosen, the furniture build mode. A challenge gone meanwhile
  // closes nothing and runs nothing.
  void Build();

  // The sector object the upgrade goal's tasks read; none before a refresh chose one.
  std::optional<int32_t> UpgradeObjectId() const noexcept { return _upgradeObjectId; }

 protected:
  bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                        const Challenge& challenge) override;

 private:
  std::vector<ChallengeTaskItemData> TaskList(const IGameplayModelReadonly& model,
                                              const Challenge& challenge);
  bool CanAdvance(const IGameplayModelReadonly& model, const Challenge& challenge) const;
  bool CanStartUpgrade(const IGameplayModelReadonly& model) const;

  std::optional<int32_t> _upgradeObjectId;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::IFormService> _forms = core::PullRequired<core::IFormService>();
  core::Dep<core::IPopupService> _popups = core::PullRequired<core::IPopupService>();
  core::Dep<core::ITooltipService> _tooltips = core::PullRequired<core::ITooltipService>();
};

class ChallengeBuildViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<ChallengeBuildItemViewModel> Items;
  core::BoolProperty IsOwnSector;
  core::BoolProperty ShowEmptyLabel;
  core::DoubleProperty NextUpdateIn;

  VIEW_MODEL(ChallengeBuildViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Items),
             VM_FIELD(IsOwnSector), VM_FIELD(ShowEmptyLabel), VM_FIELD(NextUpdateIn))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
