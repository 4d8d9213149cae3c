#pragma once

// An order that opens a PvP chest on the player's thief's table.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/inventory/item_route.h"
#include "game/models/gameplay/modules/inventory/storage_route.h"
#include "json/record.h"

namespace game {

class IGameplayModelReadonly;
class ISceneWrapperReadonly;
struct SceneObject;
struct StaticData;

struct RaidChestOpenOrder final {
  int32_t Id = 0;       // from UserRaidsData.NextOrderId
  int32_t TableId = 0;  // the thief's table's scene object id
  base::DateTime StartedAt;
  base::DateTime WillBeCompletedAt;
  ItemRoute OpeningChestRoute;      // the chest's slot
  StorageRoute TargetStorageRoute;  // the storage that receives the contents

  // Fills the order for the chest in the table's open slot, from `now`: the chest type's opening
  // minutes over the table type's bonus + 1 (a divisor not above 0 counts as 1, with a warning),
  // rounded to whole milliseconds. LogicException (code 0) "Couldn't start opening: didn't find
  // chest in PvpChestOpen in [ {0} ] table." without a chest; the scene's and the static data's
  // own errors for a table without storage or a type without a row.
  void On(const ISceneWrapperReadonly& scene, const SceneObject& table, base::DateTime now,
          const StaticData& staticData);
  bool IsCompleted(base::DateTime now) const noexcept { return WillBeCompletedAt <= now; }
  // Crystals: the ceiling of the minutes left times the static price per minute; never below 0.
  Resources BoostPrice(base::DateTime now, const StaticData& staticData) const;
  // The item type of the chest at OpeningChestRoute; the route's error when it is gone.
  InventoryItemTypeId ChestTypeId(const IGameplayModelReadonly& model) const;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(RaidChestOpenOrder, JF(Id, "i"), JF(TableId, "a"), JF(StartedAt, "r"),
                   JF(WillBeCompletedAt, "c"), JF(OpeningChestRoute, "s"),
                   JF(TargetStorageRoute, "t"));
};

}  // namespace game
