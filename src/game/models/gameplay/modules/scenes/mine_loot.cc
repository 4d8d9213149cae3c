#include "game/models/gameplay/modules/scenes/mine_loot.h"

#include <algorithm>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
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

int32_t MineLoot::ScaledCount(double coefficient, int32_t count) noexcept {
  return TruncateToInt32(coefficient * count);
}

}  // namespace game
