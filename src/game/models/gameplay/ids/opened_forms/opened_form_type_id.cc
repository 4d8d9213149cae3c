/*
 * Prints form kind 1 as KittyPlay and an unnamed value as its number.
 */
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"

namespace game {

std::string ToString(OpenedFormTypeId id) {
  switch (id) {
    case OpenedFormTypeId::KittyPlay:
      return "KittyPlay";
  }
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
