#pragma once

// The static-data section of the world map (key "m"): travel costs, energy prices and the
// distance rules.

#include <cstdint>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "json/record.h"

namespace game {

// One distance rule: it covers routes whose fast-travel energy price is at most ToEnergyCost.
struct MapDistanceRequirement final {
  double ToEnergyCost = 0;
  // The code of a refusal under this rule (an ErrorCodes value).
  int32_t ErrorCode = 0;
  // Scene-object type ids the own sector must hold, or a higher level of each.
  std::vector<int32_t> SceneObjects;

  JSON_RECORD(MapDistanceRequirement, JF(ToEnergyCost, "d"), JF(ErrorCode, "e"),
              JF(SceneObjects, "s"));
};

struct StaticMapData final {
  double WalkMapSecondsCostPerCell = 0;
  double RunMapSecondsCostPerCell = 0;
  double RunMapEnergyCostPerCell = 0;
  // The price of filling the energy pool.
  Resources EnergyRestoreCost;
  // The price of cancelling a journey.
  Resources MovementCancelCost;
  // A journey can be cancelled only while more than this is left.
  base::TimeSpan MinTimeLeftThatAllowsCancel;
  // Searched in list order.
  std::vector<MapDistanceRequirement> DistanceRequirements;
  // The building the own sector must hold under the second leaving rule set.
  SceneObjectTypeId RequiredBuildingToLeaveSector{};

  JSON_RECORD_DECL(StaticMapData, JF(WalkMapSecondsCostPerCell, "c"),
                   JF(RunMapSecondsCostPerCell, "r"), JF(RunMapEnergyCostPerCell, "e"),
                   JF(EnergyRestoreCost, "l"), JF(MovementCancelCost, "m"),
                   JF(MinTimeLeftThatAllowsCancel, "s"), JF(DistanceRequirements, "j"),
                   JF(RequiredBuildingToLeaveSector, "q"));
};

}  // namespace game
