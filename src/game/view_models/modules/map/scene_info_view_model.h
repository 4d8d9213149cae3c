#pragma once

// The scene block of the world map's camps, tiles, event locations, HUD and location popup: the
// scene's name and type, its technology and protection levels and a countdown to the end of its
// active time. Its owner fills it through one of the three Set forms inside its own refresh;
// the block only ticks its countdown by itself. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/settings/sector_level_indicator_view_model.h"

namespace game {

class ISpSceneWrapperReadonly;

class SceneInfoViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view RefreshTimerKey = "l10n:map/hud/refresh-timer#label";

  core::StringProperty Name;
  core::StringProperty Timer;
  core::StringProperty TimerShort;
  core::BoolProperty IsTimerExpired;
  core::IntProperty TypeId;
  std::shared_ptr<SectorLevelIndicatorViewModel> Development =
      std::make_shared<SectorLevelIndicatorViewModel>();
  std::shared_ptr<SectorLevelIndicatorViewModel> Defense =
      std::make_shared<SectorLevelIndicatorViewModel>();

  VIEW_MODEL(SceneInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(Name), VM_FIELD(Timer),
             VM_FIELD(TimerShort), VM_FIELD(IsTimerExpired), VM_FIELD(TypeId),
             VM_FIELD(Development), VM_FIELD(Defense))

  // The place at a map cell: the owner's scene there when the player holds it, else a name from
  // the cell's fixed location, the owner or the camp standing there, with no levels nor timer.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* position,
           std::optional<int64_t> ownerId);
  // The same, from the cell's lookup made under this guard.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const MapCellLookup& cell,
           std::optional<int64_t> ownerId);
  // The target's scene of that id (a required lookup); nothing shown without either.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, std::optional<EntityId> target,
           std::optional<int32_t> sceneId);
  // One of the player's scenes, named for the user `targetId`; nothing shown without a scene.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const ISpSceneWrapperReadonly* scene,
           std::optional<int64_t> targetId);

  // The scene's name by its kind: the user's camp name for a sector or PvP scene, the type's
  // name for an event, else the name of the fixed location at the scene's cell. A kind without
  // a name rule gives none, with a warning.
  std::optional<std::string> GetTargetName(core::GuardRef<IGameplayModelReadonly> guard,
                                           std::optional<int64_t> targetId, int32_t targetSceneId,
                                           SceneKind kind);
  // The name of the fixed location at the cell; none without one.
  std::optional<std::string> GetPveLocationName(const Vec2IntRef& position) const;
  // The hero's name for the player's own id, else the user note's name; none without a note.
  static std::optional<std::string> GetUserSceneName(core::GuardRef<IGameplayModelReadonly> guard,
                                                     std::optional<int64_t> targetId);

  void SetTimer(std::optional<base::DateTime> activeUntil);
  void RefreshTime(base::DateTime activeUntil);
  // Both texts for `seconds` left (a second added before formatting); none without seconds.
  void SetTimerTime(std::optional<double> seconds);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // No name, type 0, both levels 0 and no countdown.
  void ShowNothing();
  // The block shows a place by that name alone, as the position form leaves it: levels 0, no
  // countdown, not expired.
  bool ShowsPlaceName(const std::optional<std::string>& name) const;
  void SetLevels(int32_t technology, int32_t protection);
  // Forgets the end of the active time and stops the tick.
  void ClearTimer();
  void EnableTick();

  std::optional<base::DateTime> _activeUntilTime;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
};

}  // namespace game
