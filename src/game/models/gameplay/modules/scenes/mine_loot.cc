/*
 * Works out what one mined object yields from its type's loot table and the chops each instrument
 * made on it. Of finds the static type, gets a single coefficient from BonusCoefficient, and
 * applies it to each entry through ScaledCount. Faulty table entries never throw: they are
 * skipped, and WarnOncePerType reports them through a process-wide record shared by all callers.
 */
#include "game/models/gameplay/modules/scenes/mine_loot.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// What is wrong with a mine type's loot table.
enum class MineLootFault { NoChops, NoCoefficient, NoPositiveCount, UnknownItemType };

// Logs the warning once per mine type, fault and entry (the instrument or item type) for the
// process's life: a resource is mined stroke after stroke, and the table is the server's to fix.
void WarnOncePerType(SceneObjectTypeId mineTypeId, MineLootFault fault, int32_t entry,
                     const std::string& text) {
  static std::mutex mutex;
  static std::set<std::tuple<SceneObjectTypeId, MineLootFault, int32_t>> warned;  // by mutex
  {
    std::lock_guard lock(mutex);
    // The fault is part of the key because an instrument and an item type may share a number. The
    // lock covers only this insertion and is released before the text is logged.
    if (!warned.emplace(mineTypeId, fault, entry).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("MineLoot");
  log.Warn(text);
}

}  // namespace

double MineLoot::BonusCoefficient(SceneObjectTypeId mineTypeId, const LootSettings* settings,
                                  const MiningObjectInfo& mining,
                                  const base::Dictionary<int32_t, double>& lootCoefficients,
                                  int32_t totalChopsCount) {
  if (!settings || !settings->CoefficientForMinesEnabled || !mining.ChopsCountByTool) return 1;
  // Must come before the loop, which divides by this total.
  if (totalChopsCount <= 0) {
    WarnOncePerType(mineTypeId, MineLootFault::NoChops, 0,
                    base::Format("Mine loot of {0} without chops: total chops count {1}.",
                                 mineTypeId, totalChopsCount));
    return 1;
  }
  double sum = 0;
  for (const auto& [instrument, chops] : *mining.ChopsCountByTool) {
    double coefficient = 0;
    if (!lootCoefficients.TryGetValue(instrument, coefficient)) {
      WarnOncePerType(mineTypeId, MineLootFault::NoCoefficient, instrument,
                      base::Format("Mine loot of {0} has no coefficient for instrument {1}.",
                                   mineTypeId, instrument));
      continue;
    }
    // The coefficient is a double, so the division keeps its fraction. With 10 total chops, 6 by
    // an instrument of coefficient 2 and 4 by one of 1.5, the sum is 1.2 + 0.6 = 1.8.
    sum += coefficient / totalChopsCount * chops;
  }
  // The bonus never lowers the loot: a sum of 0.6 gives 1. With 1.0 as the first argument, a NaN
  // sum also gives 1.
  return std::max(1.0, sum);
}

MineLoot MineLoot::Of(const SceneObject& mine, const IStaticDataService& staticData,
                      const LootSettings* settings) {
  const auto data = staticData.Data();
  const auto type = data ? mine.Type(*data) : nullptr;
  if (!type || !type->ResourceInfo) return MineLoot({});
  const ResourceTypeInfo& resource = *type->ResourceInfo;
  double coefficient = 1;
  // The chops come from the mined object and the coefficients from its type; if either side lacks
  // mining info, the coefficient stays 1 and the static counts are used as they are.
  if (resource.MiningInfo && mine.ResourceInfo && mine.ResourceInfo->MiningInfo) {
    coefficient = BonusCoefficient(mine.TypeId, settings, *mine.ResourceInfo->MiningInfo,
                                   resource.MiningInfo->LootCoefficients,
                                   resource.MiningInfo->TotalChopsCount);
  }
  std::vector<Item> items;
  for (const auto& [itemTypeId, loot] : resource.Loot) {
    const int32_t count = loot ? ScaledCount(coefficient, loot->Count) : 0;
    // Catches a null entry, a static count of 0 or less, and the INT32_MIN that ScaledCount gives
    // for an unrepresentable product. An entry stopped here never reaches the item type lookup, so
    // it logs only this fault.
    if (count < 1) {
      WarnOncePerType(
          mine.TypeId, MineLootFault::NoPositiveCount, itemTypeId,
          base::Format("Mine loot of {0}: item type {1} has no positive count: left out.",
                       mine.TypeId, itemTypeId));
      continue;
    }
    auto itemType = AsType(static_cast<InventoryItemTypeId>(itemTypeId), staticData);
    if (!itemType) {
      WarnOncePerType(mine.TypeId, MineLootFault::UnknownItemType, itemTypeId,
                      base::Format("Mine loot of {0} names the unknown item type {1}: left out.",
                                   mine.TypeId, itemTypeId));
      continue;
    }
    items.emplace_back(std::move(itemType), count);
  }
  return MineLoot(std::move(items));
}

int32_t MineLoot::ScaledCount(double coefficient, int32_t count) noexcept {
  // A coefficient of 1.8 on a count of 3 gives 5.4, cut to 5. As BonusCoefficient is at least 1,
  // truncation alone cannot bring a positive count down to 0.
  return TruncateToInt32(coefficient * count);
}

}  // namespace game
