/*
 * Shows one requirement and whether the player meets it. Set resolves the type in the static data,
 * counts matching objects in the sector, and derives the level from the type's chain of previous
 * levels to word the description. The result is a snapshot of the guarded model, so a change there
 * needs another Set.
 */
#include "game/view_models/modules/settings/required_item_view_model.h"

#include <optional>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void RequiredItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                const Data& data) {
  // Counts of 0 and 1 show no number; 3 shows "3".
  Count.Set(data.Count < 2 ? std::string() : std::to_string(data.Count));
  Id.Set(SceneObjectGraphicSkinInfo(data.TypeId, 1));
  const auto statics = _static->Data();
  const StaticUserSceneData* scenes =
      statics && statics->UserScene ? &*statics->UserScene : nullptr;
  const auto typeId = static_cast<SceneObjectTypeId>(data.TypeId);
  const auto type = scenes ? scenes->Object(typeId) : nullptr;
  // An unknown type can be neither counted nor named, so it is never done. Past this point scenes
  // is non-null.
  if (!type) {
    Done.Set(false);
    Description.Set(std::string());
    return;
  }

  // The objects of the home sector of this type or of a type above it in its chain.
  int64_t owned = 0;
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpScenesWrapperReadonly* allScenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const ISpSceneWrapperReadonly* sector = allScenes ? allScenes->Sector() : nullptr;
  if (const auto* objects = sector ? sector->Objects() : nullptr) {
    for (const auto& [id, sceneObject] : *objects) {
      if (!sceneObject) continue;
      if (sceneObject->TypeId == typeId) {
        ++owned;
        continue;
      }
      if (!scenes->Object(sceneObject->TypeId)) continue;
      // A higher object satisfies a lower requirement: if level 1 is required, an owned level 3
      // has it among its previous levels and counts once.
      for (const auto& lower : scenes->PreviousLevels(sceneObject->TypeId)) {
        if (lower->Id == typeId) {
          ++owned;
          break;
        }
      }
    }
  }

  // The level is one more than the number of previous levels: two below make this level 3.
  int32_t level = 1;
  bool allLowerIterative = true;
  for (const auto& lower : scenes->PreviousLevels(typeId)) {
    ++level;
    if (!lower->IsIterativeWorkstation()) allLowerIterative = false;
  }
  std::string name;
  if (type->DescriptionInfo) {
    if (const auto key = LocalizedText::ToText(type->DescriptionInfo->Name)) {
      name = _localization->Localize(*key);
    }
  }
  // The level is left out for a first level, a facade part, an iterative workstation, or a chain
  // whose lower levels are all iterative workstations.
  const bool plain =
      level < 2 || type->IsFacadePart() || type->IsIterativeWorkstation() || allLowerIterative;
  Description.Set(plain ? name
                        : _localization->LocalizeFormat(RequiredBuildingLevelKey, name, level));
  // Owning more than required also counts as done, and a required count of 0 is met with nothing
  // owned.
  Done.Set(owned >= data.Count);
}

}  // namespace game
