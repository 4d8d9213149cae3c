#include "game/models/gameplay/modules/scenes/mine_loot.h"

#include <algorithm>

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

logging::ILog& MineLootLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MineLoot");
  return log;
}

}  // namespace

double MineLoot::BonusCoefficient(const LootSettings* settings, const MiningObjectInfo& mining,
                                  const base::Dictionary<int32_t, double>& lootCoefficients,
                                  int32_t totalChopsCount) {
  if (!settings || !settings->CoefficientForMinesEnabled || !mining.ChopsCountByTool) return 1;
  if (totalChopsCount <= 0) {
    MineLootLog().Warn(
        base::Format("Mine loot without chops: total chops count {0}.", totalChopsCount));
    return 1;
  }
  double sum = 0;
  for (const auto& [instrument, chops] : *mining.ChopsCountByTool) {
    double coefficient = 0;
    if (!lootCoefficients.TryGetValue(instrument, coefficient)) {
      MineLootLog().Warn(
          base::Format("Mine loot has no coefficient for instrument {0}.", instrument));
      continue;
    }
    sum += coefficient / totalChopsCount * chops;
  }
  return std::max(1.0, sum);
}

MineLoot MineLoot::Of(const SceneObject& mine, const IStaticDataService& staticData,
                      const LootSettings* settings) {
  const auto data = staticData.Data();
  const auto type = data ? mine.Type(*data) : nullptr;
  if (!type || !type->ResourceInfo) return MineLoot({});
  const ResourceTypeInfo& resource = *type->ResourceInfo;
  double coefficient = 1;
  if (resource.MiningInfo && mine.ResourceInfo && mine.ResourceInfo->MiningInfo) {
    coefficient = BonusCoefficient(settings, *mine.ResourceInfo->MiningInfo,
                                   resource.MiningInfo->LootCoefficients,
                                   resource.MiningInfo->TotalChopsCount);
  }
  std::vector<Item> items;
  for (const auto& [itemTypeId, loot] : resource.Loot) {
    const int32_t count = loot ? ScaledCount(coefficient, loot->Count) : 0;
    if (count < 1) {
      MineLootLog().Warn(
          base::Format("Mine loot of item type {0} has no positive count: left out.", itemTypeId));
      continue;
    }
    auto itemType = AsType(static_cast<InventoryItemTypeId>(itemTypeId), staticData);
    if (!itemType) {
      MineLootLog().Warn(
          base::Format("Mine loot names the unknown item type {0}: left out.", itemTypeId));
      continue;
    }
    items.emplace_back(std::move(itemType), count);
  }
  return MineLoot(std::move(items));
}

int32_t MineLoot::ScaledCount(double coefficient, int32_t count) noexcept {
  return TruncateToInt32(coefficient * count);
}

}  // namespace game
