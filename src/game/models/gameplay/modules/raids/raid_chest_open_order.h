#pragma once

// An order that opens a PvP chest on the player's thief's table.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/modules/inventory/item_route.h"
#include "game/models/gameplay/modules/inventory/storage_route.h"
#include "json/record.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;
struct StaticData;

struct RaidChestOpenOrder final {
  int32_t Id = 0;       // from UserRaidsData.NextOrderId
  int32_t TableId = 0;  // the thief's table's scene object id
  base::DateTime StartedAt;
  base::DateTime WillBeCompletedAt;
  ItemRoute OpeningChestRoute;      // the chest's slot
  StorageRoute TargetStorageRoute;  // the storage that receives the contents

  // Rebinds the order to the table of the scene, from `now`. NotSupportedException until the
  // raids model fills its orders.
  void On(const SpSceneWrapper& scene, const SceneObject& table, base::DateTime now,
          const StaticData& staticData);

  int32_t CalcHash() const;

  JSON_RECORD_DECL(RaidChestOpenOrder, JF(Id, "i"), JF(TableId, "a"), JF(StartedAt, "r"),
                   JF(WillBeCompletedAt, "c"), JF(OpeningChestRoute, "s"),
                   JF(TargetStorageRoute, "t"));
};

}  // namespace game
