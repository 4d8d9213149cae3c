/*
 * Gives a type id as text; an unlisted value such as 50001 becomes its decimal digits.
 */
#include "game/models/gameplay/modules/scenes/scene_object_type_id.h"

namespace game {

std::string ToString(SceneObjectTypeId id) {
  switch (id) {
    case SceneObjectTypeId::Player:
      return "Player";
    case SceneObjectTypeId::Bed:
      return "Bed";
  }
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
