#pragma once

// The world-map mark at an end of another player's journey that lies on no static tile, kept by
// the map per index of its last refresh. Main thread.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/common/vec2_int_ref.h"
#include "game/view_models/modules/map/map_item_view_model.h"

namespace game {

struct MapMovingTarget {
  int32_t Index = 0;
  std::shared_ptr<Vec2IntRef> Position;
};

class MapMovingTargetViewModel final : public MapItemViewModel {
 public:
  MapMovingTargetViewModel() = default;

  VIEW_MODEL(MapMovingTargetViewModel, MapItemViewModel)

  // Takes the target and asks for a refresh unless it stands at the cell of the one held (the
  // map builds its targets anew at every refresh: an unchanged end asks nothing).
  virtual void Set(std::shared_ptr<const MapMovingTarget> value) {
    if (SameCell(value, _target)) {
      _target = std::move(value);
      return;
    }
    _target = std::move(value);
    MarkAsDirty();
  }

 protected:
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly>, const Vec2IntRef*) override {
    return false;
  }
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly>) override {
    return _target ? _target->Position : nullptr;
  }

 private:
  static bool SameCell(const std::shared_ptr<const MapMovingTarget>& a,
                       const std::shared_ptr<const MapMovingTarget>& b) {
    if (!a || !b) return a == b;
    if (!a->Position || !b->Position) return a->Position == b->Position;
    return *a->Position == *b->Position;
  }

  std::shared_ptr<const MapMovingTarget> _target;
};

}  // namespace game
