/*
 * Works out what mines, treasures and mobs yield and puts it into storages. Mine loot comes from
 * the static set, scaled by the tools used; treasure and mob loot comes from the fixed tables
 * below, with nothing drawn at random. A mob's loot is first recorded on the mob by RollMobLoot
 * and reaches a storage only when PutMobLoot is called with its corpse. Placement goes through
 * PutOne, one unit at a time, so a stack may be placed in part.
 */
#include "apps/local_server/loot_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "base/dictionary.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// The loot tables of treasures and mobs: what a treasure of the type holds once opened, and what
// a mob of the type carries.
struct LootRow {
  int32_t ObjectTypeId;
  // Always two entries; an unused one is {} with a Count of 0, which the rolls skip.
  LootUnits Units[2];
};
constexpr LootRow kTreasureLootRows[] = {
    {100006, {{3, 3}, {6, 2}}},  // a small chest lootbox: pine logs and stones
    {100008, {{item_types::kArrow, 6}, {item_types::kSoup, 1}}},  // a strongbox: arrows, a soup
};
constexpr LootRow kMobLootRows[] = {
    {2, {{item_types::kCheese, 2}, {}}},                         // a hog
    {3, {{item_types::kCheese, 1}, {item_types::kPineLog, 2}}},  // a deer
};

// N is deduced from the table, so a row added to either table is searched without further change.
template <size_t N>
const LootRow* LootRowOf(const LootRow (&rows)[N], int32_t objectTypeId) {
  const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const LootRow& candidate) {
    return candidate.ObjectTypeId == objectTypeId;
  });
  return row == std::end(rows) ? nullptr : row;
}

// coefficient × count cut toward zero; INT32_MIN when the result has no int32.
int32_t ScaledLootCount(double coefficient, int32_t count) {
  const double scaled = coefficient * count;
  // The bounds are those of the truncated value: 2147483647.5 still fits, 2147483648.0 does not.
  // Casting a double outside them is undefined, and the INT32_MIN returned instead fails the
  // caller's `count < 1` test, which drops the entry.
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
  // Guards the division below.
  if (mining.TotalChopsCount <= 0) return 1;
  double sum = 0;
  for (const auto& [instrument, chops] : mine.Resource->Mining->ChopsCountByTool) {
    auto coefficient = mining.LootCoefficients.find(instrument);
    if (coefficient == mining.LootCoefficients.end()) continue;
    // With 10 total chops, 4 by a tool of coefficient 1.5 and 6 by one of 2.0 give 0.6 + 1.2 =
    // 1.8. Chops by a tool without a coefficient add nothing, and the floor of 1 keeps the base
    // loot whole.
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
    // A coefficient of 1.8 on a count of 3 gives 5.4, so 5 units.
    const int32_t count = ScaledLootCount(coefficient, entry.Count);
    if (count < 1 || !Rows().Inventory.Item(itemTypeId)) continue;
    loot.push_back({itemTypeId, count});
  }
  return loot;
}

void GiveMineLoot(PlayerState& state, const SceneObject& mine) {
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(state);
  for (const LootUnits& units : MineLootOf(mine)) {
    int32_t put = 0;
    while (put < units.Count && PutOne(storages, units.TypeId)) ++put;
    // What does not fit is neither kept nor counted.
    if (put > 0)
      TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Collected, units.TypeId, put));
  }
}

std::optional<std::string> RollTreasureLoot(Scene& scene, SceneObject& treasure) {
  // These early returns leave IsLootGenerated unset, so a treasure that lacked a storage or a
  // table row can still be rolled later.
  if (!treasure.Treasure || treasure.Treasure->IsLootGenerated || !treasure.Storage) {
    return std::nullopt;
  }
  ItemStorage* storage = scene.Inventory.Find(treasure.Storage->StorageId);
  const LootRow* row = LootRowOf(kTreasureLootRows, treasure.TypeId);
  if (!storage || !row) return std::nullopt;
  RolledLoot rolled;
  for (const LootUnits& units : row->Units) {
    if (units.Count < 1 || !Rows().Inventory.Item(units.TypeId)) continue;
    int32_t put = 0;
    while (put < units.Count && PutOne({storage}, units.TypeId)) ++put;
    // The reply lists what was really placed: if 4 of 6 arrows fit, it says 4.
    if (put > 0) rolled.Items.Set(units.TypeId, put);
  }
  // Set even when nothing fitted, so a second opening never fills the storage again.
  treasure.Treasure->IsLootGenerated = true;
  return json::ToJsonStr(rolled);
}

// Item types are not checked against the static set here; PutMobLoot skips unknown ones. A mob
// without a table row keeps its Loot as it was.
void RollMobLoot(SceneObject& mob) {
  const LootRow* row = mob.Mob ? LootRowOf(kMobLootRows, mob.TypeId) : nullptr;
  if (!row) return;
  RolledLoot rolled;
  for (const LootUnits& units : row->Units) {
    if (units.Count > 0) rolled.Items.Set(units.TypeId, units.Count);
  }
  mob.Mob->Loot = std::move(rolled);
}

void PutMobLoot(Scene& scene, const RolledLoot& loot, const SceneObject& corpse) {
  ItemStorage* storage = corpse.Storage ? scene.Inventory.Find(corpse.Storage->StorageId) : nullptr;
  if (!storage) return;
  for (const auto& [typeId, count] : loot.Items) {
    if (!Rows().Inventory.Item(typeId)) continue;
    // The condition does the putting, hence the empty body. The first unit that does not fit ends
    // this type, and the next type is still tried.
    for (int32_t unit = 0; unit < count && PutOne({storage}, typeId); ++unit) {
    }
  }
}

}  // namespace local_server
