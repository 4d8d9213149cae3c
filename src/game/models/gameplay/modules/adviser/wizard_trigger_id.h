#pragma once

// The ids of the adviser's hints, as the static data and the user changes carry them.

#include <cstdint>
#include <string>

namespace game {

enum class WizardTriggerId : int32_t {
  VisitLocationHomebase = 1,
  ObjectNearbyCartLootbox = 1000,
  ObjectNearbyPinetree = 1001,
  ObjectNearbyRushes = 1002,
  ObjectNearbyDeer = 1003,
  UseItemCheese = 2000,
  CraftItemCampfire = 3000,
  BuildObjectFloor = 6000,
  ParameterHungerLow = 7000,
  ParameterCurseHigh = 7001,
  ParameterHungerCritical = 7002,
  ParameterThirstCritical = 7003,
  LocationVisitDanger2 = 8001,
  LocationVisitDanger3 = 8002,
  LocationVisitDanger4 = 8003,
};

// The member's name; a number without a member prints as the number.
std::string ToString(WizardTriggerId id);

}  // namespace game
