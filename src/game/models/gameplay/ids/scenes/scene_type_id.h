#pragma once

// The id of a static scene type.

#include <cstdint>
#include <string>

namespace game {

enum class SceneTypeId : int32_t {
  None = 0,
  PineForestF1 = 1,
  PineForestF2 = 2,
  PineForestF3 = 3,
  OakForestO3 = 101,
  CursedForestC3 = 200,
  CursedForestC3_2 = 201,
  CursedForestC3_3 = 202,
  StoneRidgeS1 = 300,
  StoneRidgeS2 = 301,
  StoneRidgeS3 = 302,
  StoneRidgeS2_2 = 310,
  StoneRidgeS3_2 = 320,
  NpcUserU1 = 400,
  NpcUserU2 = 401,
  NpcUserU3 = 402,
  NpcUserU2_2 = 410,
  NpcUserU3_2 = 420,
  DungeonD1 = 500,
  DungeonD2 = 501,
  DungeonD3 = 502,
  DungeonD1_1 = 510,
  DungeonD1_3 = 511,
  Tower = 600,
  Homebase = 700,
  Wizard = 800,
  AmbushedCaravanA1 = 900,
  AmbushedCaravanA2 = 901,
  Adventure1Main = 902,
  Adventure1Swamp = 903,
  Adventure2Main = 904,
  Adventure2Cave = 905,
  Adventure3Main = 906,
  Adventure3Basement = 907,
  Adventure3Cave = 908,
  Adventure3Volcano = 909,
  ChristmasLocation = 1000,
};

// The value's name, or its number when it has none.
std::string ToString(SceneTypeId id);

}  // namespace game
