/*
 * Turns a scene object type id into the number of the animal icon shown for it, through an
 * explicit switch, so the icon follows AnimalType and not the id's own value.
 */
#include "game/view_models/modules/map/location_info_animal_item_view_model.h"

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {
namespace {

AnimalType AnimalOfSceneObjectType(int32_t typeId) {
  switch (static_cast<SceneObjectTypeId>(typeId)) {
    case SceneObjectTypeId::Hog:
      return AnimalType::Hog;
    case SceneObjectTypeId::Deer:
      return AnimalType::Deer;
    case SceneObjectTypeId::Bear:
      return AnimalType::Bear;
    // The one case whose two names differ.
    case SceneObjectTypeId::UndeadMelee:
      return AnimalType::Undead;
    case SceneObjectTypeId::Spider:
      return AnimalType::Spider;
    case SceneObjectTypeId::Wolf:
      return AnimalType::Wolf;
    case SceneObjectTypeId::Frog:
      return AnimalType::Frog;
    case SceneObjectTypeId::Goblin:
      return AnimalType::Goblin;
    case SceneObjectTypeId::Golem:
      return AnimalType::Golem;
    default:
      return AnimalType::None;
  }
}

}  // namespace

void LocationInfoAnimalItemViewModel::Set(const int32_t& typeId) {
  // The view receives the plain number: a wolf gives 4, an unlisted type 0.
  Icon.Set(static_cast<int32_t>(AnimalOfSceneObjectType(typeId)));
}

}  // namespace game
