/*
 * Builds the text forms of typed ids and their types.
 */
#include "game/models/gameplay/entity_id.h"

#include "base/format.h"

namespace game {

std::string ToString(EntityType type) {
  switch (type) {
    case EntityType::User:
      return "User";
    case EntityType::Location:
      return "Location";
    case EntityType::Alliance:
      return "Alliance";
  }
  // A value of 7 gives "7".
  return std::to_string(static_cast<int32_t>(type));
}

// The game:: qualifier is needed because the member ToString hides the free function.
std::string EntityId::ToString() const { return base::Format("{0}:{1}", Id, game::ToString(Type)); }

}  // namespace game
