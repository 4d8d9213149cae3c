#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::RaidChestOpenOrder);

namespace game {

void RaidChestOpenOrder::On(const SpSceneWrapper& /*scene*/, const SceneObject& /*table*/,
                            base::DateTime /*now*/, const StaticData& /*staticData*/) {
  throw base::NotSupportedException("Raid chest-opening orders are kept by the raids model.");
}

int32_t RaidChestOpenOrder::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TableId)
      .With(StartedAt)
      .With(WillBeCompletedAt)
      .With(OpeningChestRoute)
      .With(TargetStorageRoute);
}

}  // namespace game
