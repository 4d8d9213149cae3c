#pragma once

// The map HUD's place buttons: the home sector, the place the hero died, the parked horse and the
// camp of the player who raided the player last. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/map/buttons/positioning_button_view_model.h"

namespace game {

// Always shown; the cell of the home sector.
class HomeButtonViewModel final : public PositioningButtonViewModel {
 public:
  VIEW_MODEL(HomeButtonViewModel, PositioningButtonViewModel)

 protected:
  bool GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) override;
  // LogicException when the map holds no cell for the sector.
  std::shared_ptr<Vec2IntRef> GetTargetPosition(
      core::GuardRef<IGameplayModelReadonly> guard) override;
};

// The corpse's location outside the home sector: its group's entrance, or the location itself.
class DeathPlaceButtonViewModel final : public TemporaryPlaceButtonViewModel {
 public:
  VIEW_MODEL(DeathPlaceButtonViewModel, TemporaryPlaceButtonViewModel)

 protected:
  std::optional<int32_t> GetTargetSceneId(core::GuardRef<IGameplayModelReadonly> guard) override;
};

// The location where the first horse is parked, unless it is the home sector or the location
// the hero is inside or stands outside.
class HorsePlaceButtonViewModel final : public TemporaryPlaceButtonViewModel {
 public:
  VIEW_MODEL(HorsePlaceButtonViewModel, TemporaryPlaceButtonViewModel)

 protected:
  std::optional<int32_t> GetTargetSceneId(core::GuardRef<IGameplayModelReadonly> guard) override;
};

// With raids on, the camp of the last attacker while the player can still be attacked.
class RaidRobberButtonViewModel final : public PositioningButtonViewModel {
 public:
  VIEW_MODEL(RaidRobberButtonViewModel, PositioningButtonViewModel)

 protected:
  bool GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) override;
  // None until the attacker's note is loaded.
  std::shared_ptr<Vec2IntRef> GetTargetPosition(
      core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
