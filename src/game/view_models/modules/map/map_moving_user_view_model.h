#pragma once

// The world-map marker of another player's journey, kept per moving-user note: it stands at the
// journey's start, shows its end and its departure and arrival (seconds since 0001-01-01), and a
// tap opens the player interaction popup until shortly before the departure. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/vec2_int_property.h"
#include "game/view_models/modules/map/map_item_view_model.h"

namespace game {

class MapMovingUserViewModel final : public MapItemViewModelOf<MovingUserNote> {
 public:
  Vec2IntProperty PositionTo;
  core::DoubleProperty DepartureTime;
  core::DoubleProperty ArriveTime;

  VIEW_MODEL(MapMovingUserViewModel, MapItemViewModelOf<MovingUserNote>, VM_FIELD(PositionTo),
             VM_FIELD(DepartureTime), VM_FIELD(ArriveTime))

  // An instant as seconds since 0001-01-01 00:00:00 UTC.
  static double ToSeconds(base::DateTime instant) {
    return static_cast<double>(instant.Ticks()) / 1e7;
  }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void OpenMenu() override;
  void OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                            const Vec2IntRef* position) override;
  std::shared_ptr<const MovingUserNote> GetNote(core::GuardRef<IGameplayModelReadonly> guard,
                                                std::optional<int64_t> id) override;
  bool IsShovebleTransport(core::GuardRef<IGameplayModelReadonly>, const Transport&,
                           const Vec2IntRef*) override {
    return false;
  }
  bool IsUserCorpseAt(core::GuardRef<IGameplayModelReadonly>, const Vec2IntRef*) override {
    return false;
  }
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
