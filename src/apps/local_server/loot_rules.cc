#include "apps/local_server/loot_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "base/dictionary.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// The reply's record of a rolled loot.
struct RolledLootRecord {
  base::Dictionary<int32_t, int32_t> Items;  // count by item type
  JSON_RECORD(RolledLootRecord, JF(Items, "i"));
};

// The treasures' loot tables: what each type of treasure holds once opened.
struct TreasureLootRow {
  int32_t TreasureTypeId;
  LootUnits Units[2];
};
constexpr TreasureLootRow kTreasureLootRows[] = {
    {100006, {{3, 3}, {6, 2}}},  // a small chest lootbox: pine logs and stones
};

// coefficient × count cut toward zero; INT32_MIN when the result has no int32.
int32_t ScaledLootCount(double coefficient, int32_t count) {
  const double scaled = coefficient * count;
  if (!std::isfinite(scaled) || scaled >= 2147483648.0 || scaled <= -2147483649.0) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(scaled);
}

}  // namespace

double MineLootCoefficient(const SceneObject& mine) {
  const ObjectTypeRow* row = Rows().Object(mine.TypeId);
  if (!kMineLootCoefficientEnabled || !row || !row->Resource || !row->Resource->Mining ||
      !mine.Resource || !mine.Resource->Mining) {
    return 1;
  }
  const MiningRow& mining = *row->Resource->Mining;
  if (mining.TotalChopsCount <= 0) return 1;
  double sum = 0;
  for (const auto& [instrument, chops] : mine.Resource->Mining->ChopsCountByTool) {
    auto coefficient = mining.LootCoefficients.find(instrument);
    if (coefficient == mining.LootCoefficients.end()) continue;
    sum += coefficient->second / mining.TotalChopsCount * chops;
  }
  return std::max(1.0, sum);
}

std::vector<LootUnits> MineLootOf(const SceneObject& mine) {
  std::vector<LootUnits> loot;
  const ObjectTypeRow* row = Rows().Object(mine.TypeId);
  if (!row || !row->Resource) return loot;
  const double coefficient = MineLootCoefficient(mine);
  for (const auto& [itemTypeId, entry] : row->Resource->Loot) {
    const int32_t count = ScaledLootCount(coefficient, entry.Count);
    if (count < 1 || !Rows().Inventory.Item(itemTypeId)) continue;
    loot.push_back({itemTypeId, count});
  }
  return loot;
}

void GiveMineLoot(PlayerState& state, const SceneObject& mine) {
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(state);
  for (const LootUnits& units : MineLootOf(mine)) {
    for (int32_t unit = 0; unit < units.Count && PutOne(storages, units.TypeId); ++unit) {
    }
  }
}

std::optional<std::string> RollTreasureLoot(Scene& scene, SceneObject& treasure) {
  if (!treasure.Treasure || treasure.Treasure->IsLootGenerated || !treasure.Storage) {
    return std::nullopt;
  }
  ItemStorage* storage = scene.Inventory.Find(treasure.Storage->StorageId);
  const auto row = std::find_if(std::begin(kTreasureLootRows), std::end(kTreasureLootRows),
                                [&](const TreasureLootRow& candidate) {
                                  return candidate.TreasureTypeId == treasure.TypeId;
                                });
  if (!storage || row == std::end(kTreasureLootRows)) return std::nullopt;
  RolledLootRecord rolled;
  for (const LootUnits& units : row->Units) {
    if (units.Count < 1 || !Rows().Inventory.Item(units.TypeId)) continue;
    int32_t put = 0;
    while (put < units.Count && PutOne({storage}, units.TypeId)) ++put;
    if (put > 0) rolled.Items.Set(units.TypeId, put);
  }
  treasure.Treasure->IsLootGenerated = true;
  return json::ToJsonStr(rolled);
}

}  // namespace local_server
