/*
 * Declares one int32_t enum per trait of the hero's look, each followed by a JSON_ENUM that
 * repeats its members, so a new member has to be added to both lists. The static data keeps the
 * same integers in its lists per gender, which decide what a hero may take.
 */
#pragma once

// The hero's body type and looks: integers on the wire, member names in messages.

#include <cstdint>
#include <string>

#include "json/contracts/enum_names.h"

namespace game {

// The number is also the key into UserHeroAppearances::ByGender.
enum class UserHeroGender : int32_t { Male = 0, Female = 1 };
JSON_ENUM(UserHeroGender, Male, Female);

// Male avatars count from 1 and female ones from 1001, so FemaleAvatar3 is 1003 and the ranges
// stay apart. None is an ordinary value to Entry::Defined, which accepts it only where the list
// holds 0.
enum class UserHeroAvatarTypeId : int32_t {
  None = 0,
  MaleAvatar1 = 1,
  MaleAvatar2 = 2,
  MaleAvatar3 = 3,
  MaleAvatar4 = 4,
  MaleAvatar5 = 5,
  MaleAvatar6 = 6,
  MaleAvatar7 = 7,
  MaleAvatar8 = 8,
  MaleAvatar9 = 9,
  MaleAvatar10 = 10,
  MaleAvatar11 = 11,
  MaleAvatar12 = 12,
  FemaleAvatar1 = 1001,
  FemaleAvatar2 = 1002,
  FemaleAvatar3 = 1003,
  FemaleAvatar4 = 1004,
  FemaleAvatar5 = 1005,
  FemaleAvatar6 = 1006,
  FemaleAvatar7 = 1007,
  FemaleAvatar8 = 1008,
  FemaleAvatar9 = 1009,
  FemaleAvatar10 = 1010,
  FemaleAvatar11 = 1011,
  FemaleAvatar12 = 1012,
};
JSON_ENUM(UserHeroAvatarTypeId, None, MaleAvatar1, MaleAvatar2, MaleAvatar3, MaleAvatar4,
          MaleAvatar5, MaleAvatar6, MaleAvatar7, MaleAvatar8, MaleAvatar9, MaleAvatar10,
          MaleAvatar11, MaleAvatar12, FemaleAvatar1, FemaleAvatar2, FemaleAvatar3, FemaleAvatar4,
          FemaleAvatar5, FemaleAvatar6, FemaleAvatar7, FemaleAvatar8, FemaleAvatar9, FemaleAvatar10,
          FemaleAvatar11, FemaleAvatar12);

// There is no None here: zero is Skin0, a real choice.
enum class UserHeroSkin : int32_t { Skin0 = 0, Skin1 = 1, Skin2 = 2, Skin3 = 3, Skin4 = 4 };
JSON_ENUM(UserHeroSkin, Skin0, Skin1, Skin2, Skin3, Skin4);

// Numbered like the avatars, with female haircuts from 1001.
enum class UserHeroHaircut : int32_t {
  None = 0,
  MaleHaircut1 = 1,
  MaleHaircut2 = 2,
  MaleHaircut3 = 3,
  MaleHaircut4 = 4,
  MaleHaircut5 = 5,
  MaleHaircut6 = 6,
  MaleHaircut7 = 7,
  MaleHaircut8 = 8,
  FemaleHaircut1 = 1001,
  FemaleHaircut2 = 1002,
  FemaleHaircut3 = 1003,
  FemaleHaircut4 = 1004,
  FemaleHaircut5 = 1005,
  FemaleHaircut6 = 1006,
  FemaleHaircut7 = 1007,
  FemaleHaircut8 = 1008,
};
JSON_ENUM(UserHeroHaircut, None, MaleHaircut1, MaleHaircut2, MaleHaircut3, MaleHaircut4,
          MaleHaircut5, MaleHaircut6, MaleHaircut7, MaleHaircut8, FemaleHaircut1, FemaleHaircut2,
          FemaleHaircut3, FemaleHaircut4, FemaleHaircut5, FemaleHaircut6, FemaleHaircut7,
          FemaleHaircut8);

// Has the same numbers as UserHeroTattooColor but is a type of its own, which is how the Defined
// overloads pick the matching list.
enum class UserHeroHaircutColor : int32_t {
  Color0 = 0,
  Color1 = 1,
  Color2 = 2,
  Color3 = 3,
  Color4 = 4
};
JSON_ENUM(UserHeroHaircutColor, Color0, Color1, Color2, Color3, Color4);

// One range serves both genders, unlike avatars and haircuts.
enum class UserHeroTattoo : int32_t {
  None = 0,
  Tattoo1 = 1,
  Tattoo2 = 2,
  Tattoo3 = 3,
  Tattoo4 = 4,
  Tattoo5 = 5,
  Tattoo6 = 6,
  Tattoo7 = 7,
  Tattoo8 = 8,
  Tattoo9 = 9,
  Tattoo10 = 10,
};
JSON_ENUM(UserHeroTattoo, None, Tattoo1, Tattoo2, Tattoo3, Tattoo4, Tattoo5, Tattoo6, Tattoo7,
          Tattoo8, Tattoo9, Tattoo10);

enum class UserHeroTattooColor : int32_t {
  Color0 = 0,
  Color1 = 1,
  Color2 = 2,
  Color3 = 3,
  Color4 = 4
};
JSON_ENUM(UserHeroTattooColor, Color0, Color1, Color2, Color3, Color4);

// The member's name; a value without a member prints as its number.
std::string ToString(UserHeroGender value);
std::string ToString(UserHeroAvatarTypeId value);
std::string ToString(UserHeroSkin value);
std::string ToString(UserHeroHaircut value);
std::string ToString(UserHeroHaircutColor value);
std::string ToString(UserHeroTattoo value);
std::string ToString(UserHeroTattooColor value);

}  // namespace game
