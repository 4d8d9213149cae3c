/*
 * Fills the marker of the player's own journey from the map's MovingState. The base refresh calls
 * OnRefresh for the destination, times and countdown, then GetPosition for the departure cell and
 * IsShovebleTransport for the transport. Normalized ticks run during the journey, and
 * RefreshOnNormalized switches them off once it is over.
 */
#include "game/view_models/modules/map/map_moving_current_user_view_model.h"

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/map/map_moving_user_view_model.h"

namespace game {

std::shared_ptr<Vec2IntRef> MapMovingCurrentUserViewModel::GetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  const auto& moving = map ? map->MovingState() : nullptr;
  // A non-null moving state implies a non-null map, so the map needs no check of its own here.
  return moving ? map->PositionOf(moving->FromSceneId) : nullptr;
}

bool MapMovingCurrentUserViewModel::IsShovebleTransport(
    core::GuardRef<IGameplayModelReadonly> guard, const Transport& transport,
    const Vec2IntRef* position) {
  (void)position;
  // Matches by id instead of by cell: a journey with TransportId 7 picks the transport whose Id is
  // 7, wherever it is.
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  const auto& moving = map ? map->MovingState() : nullptr;
  return moving && moving->TransportId == transport.Id;
}

void MapMovingCurrentUserViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                              core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModel::Subscribe(subscriber, guard);
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  if (!map) return;
  subscriber.Enable(map->OnChanged);
  // Covers a journey already under way when the marker subscribes; one that starts later gets its
  // ticks from OnRefresh.
  if (map->IsMoving()) subscriber.EnableOnNormalized(guard);
}

void MapMovingCurrentUserViewModel::OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  const auto& moving = map ? map->MovingState() : nullptr;
  IsMoving.Set(moving != nullptr);
  // Only the destination is cleared. The times, countdown and IsOnTransport keep their last
  // values, so they count only while IsMoving is true.
  if (!moving) {
    PositionTo.Set(nullptr);
    return;
  }
  PositionTo.Set(map->RequiredPositionOf(moving->ToSceneId).get());
  DepartureTime.Set(MapMovingUserViewModel::ToSeconds(moving->DepartureTime));
  ArriveTime.Set(MapMovingUserViewModel::ToSeconds(moving->ArriveTime));
  Countdown->Start(moving->ArriveTime, core::DateFormatSize::Three, std::nullopt);
  // True when any of the player's transports is moving, without comparing it with the journey's
  // TransportId.
  bool onTransport = false;
  if (const ISpTransportsWrapperReadonly* transports = user.Transports()) {
    for (const auto& transport : transports->All()) {
      if (transport && transport->IsMoving()) onTransport = true;
    }
  }
  IsOnTransport.Set(onTransport);
  Subscriber.EnableOnNormalized(guard);
}

// A tick rewrites only the moving flag and, at the end, the destination; the times and countdown
// wait for a full refresh.
void MapMovingCurrentUserViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  const bool moving = map && map->IsMoving();
  IsMoving.Set(moving);
  if (!moving) {
    PositionTo.Set(nullptr);
    Subscriber.DisableOnNormalized();
  }
}

}  // namespace game
