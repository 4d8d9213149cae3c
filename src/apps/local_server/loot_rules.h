#pragma once

// The loot the local server gives: a mined resource's, into the player's pockets and backpack,
// and a treasure's, rolled into its storage when it is opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"

namespace local_server {

// The served game settings switch the mine loot's bonus coefficient on ("j"."c").
inline constexpr bool kMineLootCoefficientEnabled = true;

struct LootUnits {
  int32_t TypeId = 0;
  int32_t Count = 0;
};

// A mined resource's loot: each entry of its type's loot table, in order, with its count times
// the bonus coefficient (truncated); entries without a positive count or of an unknown item type
// are left out.
std::vector<LootUnits> MineLootOf(const SceneObject& mine);
// The bonus coefficient of a mine: the larger of 1 and the sum over its instruments of each one's
// loot coefficient over the type's total chops, times its chops; 1 with the switch off, without
// a total or a mining row.
double MineLootCoefficient(const SceneObject& mine);
// Puts the mine's loot into the pockets and the backpack; what does not fit is lost.
void GiveMineLoot(PlayerState& state, const SceneObject& mine);

// Rolls the treasure's loot into its storage once: the record of the reply's "l" ({"i": counts
// by item type}); none when it was rolled already or the treasure has no storage or loot.
std::optional<std::string> RollTreasureLoot(Scene& scene, SceneObject& treasure);

// Rolls the loot a mob carries, by its type's table; a type without one carries none.
void RollMobLoot(SceneObject& mob);
// Puts a dead mob's loot into its corpse's storage, unit by unit as a put fills the slots; what
// does not fit is lost. Nothing for a corpse without a storage.
void PutMobLoot(Scene& scene, const RolledLoot& loot, const SceneObject& corpse);

}  // namespace local_server
