#pragma once

// The world-map marker of one static PvE tile, made by the tile's view, which writes the tile's
// cell into Position: whether the location is locked or dangerous for the hero, the time until
// the cleared location resets, the location's parameters and scene information. A tap opens the
// location popup for the cell. Main thread.

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/map_item_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"

namespace game {

class MapPveItemViewModel final : public MapItemViewModel {
 public:
  MapPveItemViewModel();

  core::BoolProperty IsLocked;
  core::BoolProperty IsDangerous;
  core::StringProperty ResetTimeString;
  std::shared_ptr<LocationInfoViewModel> LocationInfo = std::make_shared<LocationInfoViewModel>();
  std::shared_ptr<SceneInfoViewModel> SceneInfo = std::make_shared<SceneInfoViewModel>();

  VIEW_MODEL(MapPveItemViewModel, MapItemViewModel, VM_FIELD(IsLocked), VM_FIELD(IsDangerous),
             VM_FIELD(ResetTimeString), VM_FIELD(LocationInfo), VM_FIELD(SceneInfo))

  // The from-view callback of Position: another cell is the tile's and asks for a refresh.
  void OnChangedPosFromView(const Vec2Int& oldValue, const Vec2Int& newValue);
  // Nothing inside the tracked map's missing rectangle, inside a location or while raiding (with
  // raids on); else the location popup for the cell.
  void Click(Vec2Int mapPos) override;
  void OpenMenu(Vec2Int mapPos);

  // The time left until `activeUntil` plus a second, not stopped at 0.
  void RefreshTime(base::DateTime activeUntil);

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                            const Vec2IntRef* position) override;
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  Vec2Int _position;
  std::optional<base::DateTime> _activeUntilTime;
  bool _isRaidsEnabled = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
