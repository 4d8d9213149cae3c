#pragma once

// The map HUD's buttons that recentre the world map on a place of the player's: each shows
// itself while its place exists, tells the view the target cell and the map's current rectangle,
// and a tap requests the blocks of a rectangle of the current size centred on the target, which
// moves the map there. The buttons of temporary places (the death place, the parked horse) also
// count down to the reset of the target location. Main thread; the blocks request works on the
// pool and calls back on the main thread.

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/map_rect_property.h"
#include "game/view_models/common/vec2_int_property.h"

namespace game {

class PositioningButtonViewModel : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty IsVisible;
  Vec2IntProperty TargetPosition;
  MapRectProperty CurrentRect;

  VIEW_MODEL(PositioningButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(IsVisible),
             VM_FIELD(TargetPosition), VM_FIELD(CurrentRect), VM_COMMAND(OnClick))

  // Requests the blocks of a rectangle of the current rectangle's size centred on the target.
  // Nothing while the button is hidden or before it was given a target: a stale press would
  // throw the map to the cell (0, 0).
  void OnClick();

 protected:
  virtual bool GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) = 0;
  // None leaves the last target.
  virtual std::shared_ptr<Vec2IntRef> GetTargetPosition(
      core::GuardRef<IGameplayModelReadonly> guard) = 0;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Hidden, or the hero inside a location: the target and the rectangle keep their last values.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();

 private:
  bool _hasTarget = false;
};

class TemporaryPlaceButtonViewModel : public PositioningButtonViewModel {
 public:
  std::shared_ptr<CountdownTimerViewModel> ResetTimer = std::make_shared<CountdownTimerViewModel>();

  VIEW_MODEL(TemporaryPlaceButtonViewModel, PositioningButtonViewModel, VM_FIELD(ResetTimer))

 protected:
  // The scene the button points at; none hides it.
  virtual std::optional<int32_t> GetTargetSceneId(core::GuardRef<IGameplayModelReadonly> guard) = 0;

  // Shown while the target scene has a cell on the map (a location the map no longer holds
  // hides the button).
  bool GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) final;
  std::shared_ptr<Vec2IntRef> GetTargetPosition(
      core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The end of the active time of the player's own target scene; none when hidden, unknown or
  // without an end.
  std::optional<base::DateTime> GetTargetTime(core::GuardRef<IGameplayModelReadonly> guard);

  base::HandlerId _expiredId = 0;
  // The target whose countdown ran out: started again, it would run out at every tick until the
  // model moves the scene's end on.
  std::optional<base::DateTime> _expiredTarget;
  std::optional<base::DateTime> _startedTarget;
};

}  // namespace game
