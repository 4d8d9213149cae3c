#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"

#include "base/exceptions.h"

namespace game {

void RaidChestOpenOrder::On(const SpSceneWrapper& /*scene*/, const SceneObject& /*table*/,
                            base::DateTime /*now*/, const StaticData& /*staticData*/) {
  throw base::NotSupportedException("Raid chest-opening orders are kept by the raids model.");
}

}  // namespace game
