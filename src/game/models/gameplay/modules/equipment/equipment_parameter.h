#pragma once

// The fold of one battle number over the hero's level and the worn items, as the equipment rules
// compute it for the player.

#include <ranges>

#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

namespace game {

// The worn items' numbers folded with `aggregate` from `seed`; when that fold equals the seed by
// `equals` (the items contribute nothing), the level's numbers folded from the seed instead. The
// level's numbers are never added to the items'. `worn` is a range of BattleTypeParameters
// pointers; null entries and a null `level` count as nothing.
template <class T, std::ranges::input_range TWorn, class TAggregate, class TEquals>
T GetEquipmentParameter(const BattleTypeParameters* level, TWorn&& worn, TAggregate&& aggregate,
                        TEquals&& equals, T seed) {
  T folded = seed;
  for (const BattleTypeParameters* numbers : worn) {
    if (numbers) folded = aggregate(folded, *numbers);
  }
  if (!equals(folded, seed)) return folded;
  return level ? aggregate(seed, *level) : seed;
}

}  // namespace game
