/*
 * Works out when the chest on a thief's table will be open and what finishing it early costs. On
 * reads the scene and the static data once and stores the outcome as times and routes, so a later
 * change of the table's bonus does not move the completion time. BoostPrice works from the time
 * still left, while ChestTypeId follows the stored route through the model at each call and so
 * depends on the chest still being there.
 */
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::RaidChestOpenOrder);

namespace game {

namespace {

logging::ILog& RaidChestOrderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RaidChestOpenOrder");
  return log;
}

}  // namespace

void RaidChestOpenOrder::On(const ISceneWrapperReadonly& scene, const SceneObject& table,
                            base::DateTime now, const StaticData& staticData) {
  const IInventoryWrapperReadonly* container = scene.Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  const auto storage = container->RequiredStorage(&table);
  const auto chest = storage->Items().OneAt(SlotTypeId::PvpChestOpen);
  if (!chest) {
    throw core::LogicException("Couldn't start opening: didn't find chest in {0} in [ {1} ] table.",
                               ToString(SlotTypeId::PvpChestOpen), table.Id);
  }
  const auto chestType = RequiredType(chest->TypeId, staticData);
  const auto tableType = table.Type(staticData);
  const double bonus =
      tableType && tableType->ThiefsTableInfo ? tableType->ThiefsTableInfo->SpeedBonusCoef : 0;
  // A bonus of 0.5 gives a divisor of 1.5, so a 90-minute chest takes 60 minutes, or 3,600,000 ms.
  double divisor = bonus + 1;
  // Written as a negated comparison so that NaN is caught as well as zero and negative divisors.
  if (!(divisor > 0)) {
    RaidChestOrderLog().Warn(
        base::Format("Thief's table [ {0} ] has speed bonus {1}: the chest opens without a bonus.",
                     table.Id, bonus));
    divisor = 1;
  }
  const double minutes =
      (chestType->PvpChestInfo ? chestType->PvpChestInfo->OpenTimeMinutes : 0) / divisor;
  // The order's fields are written only after the lookups above have succeeded, so a missing chest
  // or type row leaves the order as it was.
  StartedAt = now;
  TableId = table.Id;
  WillBeCompletedAt =
      now + base::TimeSpan::FromMilliseconds(static_cast<int64_t>(std::round(minutes * 60000.0)));
  OpeningChestRoute = ItemRoute(*container, *storage, *chest);
  TargetStorageRoute = StorageRoute(*container, *storage);
}

Resources RaidChestOpenOrder::BoostPrice(base::DateTime now, const StaticData& staticData) const {
  const double perMinute = staticData.Raids ? staticData.Raids->BoostCrystalsPerMinute : 0;
  // With 10.2 minutes left at 0.5 crystals a minute, 5.1 is rounded up to 6. Past the completion
  // time the product is negative, and the max below turns it into 0.
  const double crystals = std::ceil((WillBeCompletedAt - now).TotalMinutes() * perMinute);
  return Resources::OfCrystals(std::max(0.0, crystals));
}

InventoryItemTypeId RaidChestOpenOrder::ChestTypeId(const IGameplayModelReadonly& model) const {
  return OpeningChestRoute.Item(model)->TypeId;
}

int32_t RaidChestOpenOrder::CalcHash() const {
  // A field left out here would let two orders that differ only in that field hash alike.
  return core::Hash::Of(Id)
      .With(TableId)
      .With(StartedAt)
      .With(WillBeCompletedAt)
      .With(OpeningChestRoute)
      .With(TargetStorageRoute);
}

}  // namespace game
