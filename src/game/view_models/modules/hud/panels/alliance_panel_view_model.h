#pragma once

// The alliance button of the location and map HUDs: whether alliances and their missions are
// switched on, whether the player belongs to an alliance, whether a finished mission's reward
// waits and whether the alliance runs a mission. It waits for the loaded alliance through its
// Initialization member. A tap opens the alliance form once the home sector holds the alliance
// banner, else the popup that asks for it. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"

namespace game {

class AlliancePanelViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr const char* RequiredForAllianceTitleKey =
      "l10n:required-popup/header-clans#title";
  static constexpr const char* RequiredForAllianceMsgKey =
      "l10n:required-popup/message-clans#message";

  core::BoolProperty IsEnable;
  core::BoolProperty IsAllianceMissionsEnable;
  core::BoolProperty HasMissionReward;
  core::BoolProperty HasActiveMission;
  // 1 in an alliance, else 0.
  core::IntProperty InAlliance;
  std::shared_ptr<game::Initialization<ISpAllianceWrapperReadonly>> Initialization =
      std::make_shared<game::Initialization<ISpAllianceWrapperReadonly>>();

  VIEW_MODEL(AlliancePanelViewModel, GameplayRefreshableViewModel, VM_FIELD(IsEnable),
             VM_FIELD(IsAllianceMissionsEnable), VM_FIELD(HasMissionReward),
             VM_FIELD(HasActiveMission), VM_FIELD(InAlliance), VM_FIELD(Initialization),
             VM_COMMAND(OnClick))

  AlliancePanelViewModel() = default;

  // The alliance form with the banner in the home sector, else the popup asking for it.
  void OnClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The mission flags; the flags keep their values while the alliance is being deleted.
  void RefreshAlliance(const IGameplayModelReadonly& model);

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
