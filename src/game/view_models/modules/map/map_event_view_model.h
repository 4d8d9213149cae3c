#pragma once

// The world-map marker of one event location of the player, kept by the map per event scene id:
// whether it is locked or dangerous, the time until the cleared location resets, the location's
// parameters and scene information. A tap opens the location popup; when the hero arrives
// outside the location the player asked to enter on arrival, the marker enters it once. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/map_item_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"

namespace game {

class MapEventViewModel final : public MapItemViewModel {
 public:
  std::shared_ptr<LocationInfoViewModel> LocationInfo = std::make_shared<LocationInfoViewModel>();
  std::shared_ptr<SceneInfoViewModel> SceneInfo = std::make_shared<SceneInfoViewModel>();
  core::StringProperty ResetTimeString;
  core::BoolProperty IsLocked;
  core::BoolProperty IsDangerous;

  VIEW_MODEL(MapEventViewModel, MapItemViewModel, VM_FIELD(LocationInfo), VM_FIELD(SceneInfo),
             VM_FIELD(ResetTimeString), VM_FIELD(IsLocked), VM_FIELD(IsDangerous))

  // The event scene's id, from the marker map (its key: a kept marker keeps its id).
  virtual void Set(int32_t sceneId) { _sceneId = sceneId; }
  // Nothing inside the tracked map's missing rectangle, inside a location or while raiding (with
  // raids on); else the location popup for the cell and the event.
  void Click(Vec2Int mapPos) override;
  virtual void OpenMenu(Vec2Int mapPos);

  // The time left until `activeUntil`, not stopped at 0.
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
  int32_t _sceneId = 0;
  std::optional<base::DateTime> _activeUntilTime;
  bool _isRaidsEnabled = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
