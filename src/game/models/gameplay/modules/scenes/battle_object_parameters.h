#pragma once

// The live battle numbers of one fighter: a scene object's, and the hero's in the player's data.

#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct BattleObjectParameters final {
  double Health = 0;    // current health
  bool IsDead = false;  // the object is dead

  int32_t CalcHash() const { return core::Hash::Of(Health).With(IsDead); }

  JSON_RECORD(BattleObjectParameters, JF(Health, "hp"), JF(IsDead, "id"));
};

}  // namespace game
