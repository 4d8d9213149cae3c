#pragma once

// The rate tables of the scene section: they turn what a scene holds into the small integer rates
// (difficulty, wood, stone, ore, loot) the world map and the location screens show.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

class ISpSceneWrapperReadonly;
struct StaticData;

enum class SceneRateType : int32_t {
  Difficulty = 0,
  Wood = 1,
  Stone = 2,
  Ore = 3,
  Loot = 4,
};

// The value's name, or its number when it has none.
std::string ToString(SceneRateType type);

// The rate table of one rate type.
struct SceneRate final {
  // Thresholds: rate i is the first i whose threshold is at least the weight.
  std::vector<int32_t> Values;
  // The weight each object of a type adds (resource rates).
  base::Dictionary<SceneObjectTypeId, int32_t> SceneObjectWeights;
  // A fixed rate per scene type (difficulty only).
  std::optional<base::Dictionary<SceneTypeId, int32_t>> StaticWeights;

  // The first index whose threshold is at least the weight; else the last index (-1 for no
  // thresholds).
  int32_t GetRate(int32_t weight) const;
  // The scene type's StaticWeights entry as it is; else the rate of the mobs' health, each mob's
  // truncated toward zero before it is added.
  int32_t GetDifficulty(const ISpSceneWrapperReadonly& scene) const;
  // The rate of the objects' SceneObjectWeights (0 for a type without an entry).
  int32_t GetResources(const ISpSceneWrapperReadonly& scene) const;
  // The rate of the loot weights of the scene's treasures not yet opened: the scene section's
  // LootSceneRates under the scene's type, then under each treasure's type (nothing where either
  // entry is missing).
  int32_t GetLoot(const ISpSceneWrapperReadonly& scene, const StaticData& staticData) const;

  JSON_RECORD(SceneRate, JF(Values, "l"), JF(SceneObjectWeights, "s"), JF(StaticWeights, "r"));
};

// Loot weights of treasure types for one scene type.
struct SceneLootTableRate final {
  base::Dictionary<SceneObjectTypeId, int32_t> Rates;

  JSON_RECORD(SceneLootTableRate, JF(Rates, "c"));
};

struct StaticSceneRatesData final {
  base::Dictionary<SceneRateType, std::shared_ptr<SceneRate>> Rates;
  base::Dictionary<SceneTypeId, std::shared_ptr<SceneLootTableRate>> LootSceneRates;
  // The mob types a location of the type shows in its information screen.
  base::Dictionary<SceneTypeId, std::vector<int32_t>> Npc;
  // The rare item types a location of the type shows in its information screen.
  base::Dictionary<SceneTypeId, std::vector<int32_t>> Items;

  // The rate of the type for a live scene, each type by its own table: Difficulty by
  // GetDifficulty, Loot by GetLoot, Wood, Stone and Ore by GetResources. ArgumentException (the
  // type's name, "rateType") when the type has no table.
  int32_t GetRate(SceneRateType rateType, const ISpSceneWrapperReadonly& scene,
                  const StaticData& staticData) const;

  JSON_RECORD_DECL(StaticSceneRatesData, JF(Rates, "d"), JF(LootSceneRates, "s"), JF(Npc, "a"),
                   JF(Items, "r"));
};

}  // namespace game
