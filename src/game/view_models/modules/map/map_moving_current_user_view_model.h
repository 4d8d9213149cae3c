#pragma once

// The world-map marker of the player's own journey, made and enabled by its view: it stands at
// the departure location while the hero travels, shows the destination, the departure and
// arrival (seconds since 0001-01-01), a countdown to the arrival and whether a transport goes
// along; it ticks while the journey runs and stops ticking when it ends. Main thread.

#include <memory>

#include "core/view_models/typed_properties.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/vec2_int_property.h"
#include "game/view_models/modules/map/map_item_view_model.h"

namespace game {

class MapMovingCurrentUserViewModel final : public MapItemViewModel {
 public:
  MapMovingCurrentUserViewModel() = default;

  core::BoolProperty IsMoving;
  Vec2IntProperty PositionTo;
  core::DoubleProperty DepartureTime;
  core::DoubleProperty ArriveTime;
  std::shared_ptr<CountdownTimerViewModel> Countdown = std::make_shared<CountdownTimerViewModel>();
  core::BoolProperty IsOnTransport;

  VIEW_MODEL(MapMovingCurrentUserViewModel, MapItemViewModel, VM_FIELD(IsMoving),
             VM_FIELD(PositionTo), VM_FIELD(DepartureTime), VM_FIELD(ArriveTime),
             VM_FIELD(Countdown), VM_FIELD(IsOnTransport))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly>, const Vec2IntRef*) override {
    return true;
  }
  // The departure location's cell while travelling; null otherwise and where the map holds none.
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly> guard) override;
  // The transport the journey was made with.
  bool IsShovebleTransport(core::GuardRef<IGameplayModelReadonly> guard, const Transport& transport,
                           const Vec2IntRef* position) override;
  bool IsUserCorpseAt(core::GuardRef<IGameplayModelReadonly>, const Vec2IntRef*) override {
    return false;
  }
};

}  // namespace game
