#pragma once

// The live battle numbers of one fighter: a scene object's, and the hero's in the player's data.

#include <cstdint>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct BattleObjectParameters final {
  double Health = 0;    // current health
  bool IsDead = false;  // the object is dead
  // When the object last changed its place: written by place changes, read by the speed check.
  base::DateTime LastPositionChangedAt;

  int32_t CalcHash() const {
    return core::Hash::Of(Health).With(IsDead).With(LastPositionChangedAt);
  }

  JSON_RECORD(BattleObjectParameters, JF(Health, "hp"), JF(IsDead, "id"),
              JF(LastPositionChangedAt, "lp"));
};

}  // namespace game
