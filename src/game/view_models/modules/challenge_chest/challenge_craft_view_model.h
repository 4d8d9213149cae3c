#pragma once

// The craft tab of the challenge chest panel: its button's reward badge, the list of the player's
// craft challenges whose reward is not taken, and their cells, whose button opens the crafting tab
// at the first required item. Main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/challenge_chest/challenge_cells.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"
#include "game/view_models/modules/challenge_chest/challenge_list_view_model.h"

namespace game {

class CraftTabDataProvider final : public IChallengeChestTabDataProvider {
 public:
  static constexpr std::string_view HeaderKey = "l10n:main-form/challenge-chests/tab/dev#label";
  static constexpr std::string_view DescriptionKey =
      "l10n:main-form/challenge-chests/tab/dev#description";

  CraftTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                       core::ILocalization& localization);

  ChallengeTabId Id() const override { return ChallengeTabId::Craft; }
  TabButtonViewModel::TabData& GetTabData() override { return _tabData; }
  const std::string& GetTabDescription() const override { return _description; }
  // The badge while a completed craft challenge waits for its claim; no change when it is shown
  // already.
  bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  TabButtonViewModel::TabData _tabData;
  std::string _description;
};

class ChallengeCraftItemViewModel final : public BaseChallengeItemViewModel {
 public:
  static constexpr std::string_view TaskProgressKey =
      "l10n:main-form/challenge-chests/task-item/kill-progress-value#label";

  core::BoolProperty CanBuild;
  core::BoolProperty ShowResultItem;
  core::Collection<ChallengeCraftTaskItemViewModel> Tasks;
  std::shared_ptr<ChallengeBuildTaskItemViewModel> ResultItem =
      std::make_shared<ChallengeBuildTaskItemViewModel>();

  VIEW_MODEL(ChallengeCraftItemViewModel, BaseChallengeItemViewModel, VM_FIELD(CanBuild),
             VM_FIELD(ShowResultItem), VM_FIELD(Tasks), VM_FIELD(ResultItem), VM_COMMAND(Build))

  ChallengeCraftItemViewModel() = default;

  // The button: closes every form, popup and the tooltip, then opens the crafting tab at the
  // goal's first item. A challenge gone meanwhile closes nothing and opens nothing.
  void Build();

 protected:
  bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                        const Challenge& challenge) override;

 private:
  bool CanCraftWithoutBench(const Challenge& challenge) const;

  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::IFormService> _forms = core::PullRequired<core::IFormService>();
  core::Dep<core::IPopupService> _popups = core::PullRequired<core::IPopupService>();
  core::Dep<core::ITooltipService> _tooltips = core::PullRequired<core::ITooltipService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

class ChallengeCraftViewModel final : public ChallengeListViewModel<ChallengeCraftItemViewModel> {
 public:
  VIEW_MODEL(ChallengeCraftViewModel, ChallengeListViewModel<ChallengeCraftItemViewModel>)

 protected:
  // The craft challenges whose reward is not taken.
  bool Lists(const Challenge& challenge) const override;
};

}  // namespace game
