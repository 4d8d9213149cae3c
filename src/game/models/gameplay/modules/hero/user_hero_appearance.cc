/*
 * Turns each appearance enum into text through one shared template that searches the enum's name
 * table by value.
 */
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"

#include <cstddef>
#include <type_traits>

namespace game {
namespace {

template <class E>
std::string HeroAppearanceName(E value) {
  // The null pointer only selects the table of E by its type and is not read as an object.
  constexpr auto table = json_enum_table(static_cast<E*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == value) return std::string(table.names[i]);
  }
  // A number outside the table still gives readable text: UserHeroSkin value 7 becomes "7".
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace

std::string ToString(UserHeroGender value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroAvatarTypeId value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroSkin value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroHaircut value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroHaircutColor value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroTattoo value) { return HeroAppearanceName(value); }
std::string ToString(UserHeroTattooColor value) { return HeroAppearanceName(value); }

}  // namespace game
