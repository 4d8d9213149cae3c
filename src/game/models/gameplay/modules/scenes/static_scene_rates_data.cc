/*
 * Turns the contents of a live scene into a small rate. StaticSceneRatesData::GetRate picks the
 * table of the rate type and hands the scene to one of three methods, which add up a weight over
 * the scene's objects and look it up through SceneRate::GetRate. Only difficulty can skip that, by
 * a fixed rate for the scene type. A scene without objects has weight 0 and still goes through the
 * thresholds.
 */
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticSceneRatesData);

namespace game {

std::string ToString(SceneRateType type) {
  switch (type) {
    case SceneRateType::Difficulty:
      return "Difficulty";
    case SceneRateType::Wood:
      return "Wood";
    case SceneRateType::Stone:
      return "Stone";
    case SceneRateType::Ore:
      return "Ore";
    case SceneRateType::Loot:
      return "Loot";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// With Values 10, 20, 30 a weight of 10 gives 0, 11 gives 1, and 31, above them all, gives 2.
int32_t SceneRate::GetRate(int32_t weight) const {
  for (size_t i = 0; i < Values.size(); ++i) {
    if (Values[i] >= weight) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(Values.size()) - 1;
}

int32_t SceneRate::GetDifficulty(const ISpSceneWrapperReadonly& scene) const {
  int32_t fixed = 0;
  // Despite the name StaticWeights, the entry is already a rate, so it does not go through
  // GetRate.
  if (StaticWeights && StaticWeights->TryGetValue(scene.TypeId(), fixed)) return fixed;
  int32_t weight = 0;
  if (const Scene::Objects* objects = scene.Objects()) {
    for (const auto& [id, object] : *objects) {
      if (!object || !object->MobInfo) continue;
      const auto& parameters = object->MobInfo->BattleParameters;
      // Two mobs of health 10.9 add 10 each, 20 in all and not 21; a mob without parameters adds
      // 0.
      weight = WrappingAdd(weight, TruncateToInt32(parameters ? parameters->Health : 0.0));
    }
  }
  return GetRate(weight);
}

int32_t SceneRate::GetResources(const ISpSceneWrapperReadonly& scene) const {
  int32_t weight = 0;
  if (const Scene::Objects* objects = scene.Objects()) {
    for (const auto& [id, object] : *objects) {
      int32_t objectWeight = 0;
      if (object && SceneObjectWeights.TryGetValue(object->TypeId, objectWeight)) {
        weight = WrappingAdd(weight, objectWeight);
      }
    }
  }
  return GetRate(weight);
}

int32_t SceneRate::GetLoot(const ISpSceneWrapperReadonly& scene,
                           const StaticData& staticData) const {
  int32_t weight = 0;
  std::shared_ptr<SceneLootTableRate> table;
  const Scene::Objects* objects = scene.Objects();
  // The loot weights lie in the scene section, not in this table, hence the staticData argument.
  // Without the section or an entry for the scene type the weight stays 0.
  if (objects && staticData.UserScene &&
      staticData.UserScene->SceneRates.LootSceneRates.TryGetValue(scene.TypeId(), table) && table) {
    for (const auto& [id, object] : *objects) {
      if (!object || !object->TreasureInfo || object->TreasureInfo->IsOpened) continue;
      int32_t treasureWeight = 0;
      if (table->Rates.TryGetValue(object->TypeId, treasureWeight))
        weight = WrappingAdd(weight, treasureWeight);
    }
  }
  return GetRate(weight);
}

int32_t StaticSceneRatesData::GetRate(SceneRateType rateType, const ISpSceneWrapperReadonly& scene,
                                      const StaticData& staticData) const {
  std::shared_ptr<SceneRate> rate;
  if (!Rates.TryGetValue(rateType, rate) || !rate) {
    throw base::ArgumentException(ToString(rateType), "rateType");
  }
  switch (rateType) {
    case SceneRateType::Difficulty:
      return rate->GetDifficulty(scene);
    case SceneRateType::Loot:
      return rate->GetLoot(scene, staticData);
    case SceneRateType::Wood:
    case SceneRateType::Stone:
    case SceneRateType::Ore:
      return rate->GetResources(scene);
  }
  // Reached only by a value outside the enum that has a table all the same.
  throw base::ArgumentException(ToString(rateType), "rateType");
}

}  // namespace game
