/*
 * Turns the scene being entered into the values the loading screen shows.
 * SceneLoadingViewModel::Set works out the scene's type and map position once, fills its own texts
 * from the type, then hands type and position to Pve and the scene itself to Sector. A null scene
 * stands for the global map: the type is null too, the texts come from localization and the type
 * id is 0.
 */
#include "game/view_models/modules/loading/scene_loading_view_model.h"

#include "core/view_models/collection_setters.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void PveLoadingViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard, const SceneType* type,
                              const Vec2IntRef* position) {
  // Clearing on a null or non-PvE type keeps the rates and animals of an earlier location from
  // staying in the properties.
  if (!type || !type->IsPve()) {
    Reset();
    return;
  }
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  // Rates at the scene's own map position take precedence; the type's static rates serve when the
  // position or the map is absent.
  if (position && map) {
    Loot.Set(map->GetRate(*position, SceneRateType::Loot));
    Difficulty.Set(map->GetRate(*position, SceneRateType::Difficulty));
  } else {
    Loot.Set(type->PveInfo->LootRate);
    Difficulty.Set(type->PveInfo->Difficulty);
  }
  core::CollectionSetterExtensions::Set(Animals, Npc(type->Id));
}

void PveLoadingViewModel::Reset() {
  Loot.Set(0);
  Difficulty.Set(0);
  Animals.Clear();
}

std::vector<int32_t> PveLoadingViewModel::Npc(game::SceneTypeId typeId) const {
  auto data = _staticData->Data();
  std::vector<int32_t> animals;
  // The list stays empty when the static data or its scene section is absent, and Set then shows
  // no animals.
  if (data && data->UserScene) data->UserScene->SceneRates.Npc.TryGetValue(typeId, animals);
  return animals;
}

void SectorLoadingViewModel::Set(const ISpSceneWrapperReadonly* scene) {
  // Unlike the PvE part, nothing is cleared here: a null scene, or one that is not Homebase,
  // leaves both values as they were.
  if (!scene || scene->TypeId() != game::SceneTypeId::Homebase) return;
  Development->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Technology),
                   scene->DevelopmentLevel(SceneDevelopmentTypeId::Technology));
  Defense->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Protection),
               scene->DevelopmentLevel(SceneDevelopmentTypeId::Protection));
}

void SceneLoadingViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                const ISpSceneWrapperReadonly* scene) {
  const SceneType* type = scene ? scene->Type().get() : nullptr;
  // Owns the position until this call ends, since Pve->Set receives only a plain pointer to it,
  // null when there is no scene or no map.
  std::shared_ptr<Vec2IntRef> position;
  if (scene) {
    if (const SpMapWrapperReadonly* map = guard.Model()->User().Map()) {
      position = map->PositionOf(*scene);
    }
  }
  Kind.Set(static_cast<int32_t>(KindOf(type)));
  Name.Set(GetName(type));
  SceneTypeId.Set(GetTypeId(type));
  Description.Set(GetDescription(type));
  Pve->Set(guard, type, position.get());
  Sector->Set(scene);
}

std::string SceneLoadingViewModel::GetName(const SceneType* type) {
  if (!type) return _localization->Localize(GlobalMapName);
  return LocalizedText::ToText(type->Name).value_or(std::string());
}

int32_t SceneLoadingViewModel::GetTypeId(const SceneType* type) const {
  return type ? static_cast<int32_t>(type->Id) : 0;
}

std::string SceneLoadingViewModel::GetDescription(const SceneType* type) {
  if (!type) return _localization->Localize(GlobalMapDescription);
  return LocalizedText::ToText(type->Description).value_or(std::string());
}

SceneLoadingViewModel::SceneKind SceneLoadingViewModel::KindOf(const SceneType* type) {
  if (!type) return SceneKind::GlobalMap;
  // Every type that is not PvE counts as a sector, whether or not it is Homebase.
  return type->IsPve() ? SceneKind::PveLocation : SceneKind::Sector;
}

}  // namespace game
