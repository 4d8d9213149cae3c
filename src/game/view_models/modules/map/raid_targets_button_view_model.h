#pragma once

// The map HUD's raid targets button: usable while raids are on, it shows and hides the raid
// targets panel, which starts hidden at every enable and closes itself when a raid begins. It
// loads the records of the listed players it lacks, then those of their alliances, quietly.
// Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/raids/raid_targets_view_model.h"

namespace game {

class RaidTargetsButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty Active;
  std::shared_ptr<RaidTargetsViewModel> Targets = std::make_shared<RaidTargetsViewModel>();

  VIEW_MODEL(RaidTargetsButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(Active),
             VM_FIELD(Targets), VM_COMMAND(OnClick))

  // Shows the panel when hidden, hides it when shown.
  void OnClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnReady() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool RaidsEnabled() const;
  // Loads the alliance records of those players whose records name an alliance not held.
  void RefreshAlliances(const std::vector<int64_t>& userIds);

  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
