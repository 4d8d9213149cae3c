/*
 * Gives a hint id its text form: the enumerator's name, or its decimal number when no case
 * matches.
 */
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"

namespace game {

std::string ToString(WizardTriggerId id) {
  // There is no default label, so compilers that check switches over enums can warn when a new
  // enumerator lacks a case. Each string repeats its enumerator's spelling, so a rename has to
  // change both.
  switch (id) {
    case WizardTriggerId::VisitLocationHomebase:
      return "VisitLocationHomebase";
    case WizardTriggerId::ObjectNearbyCartLootbox:
      return "ObjectNearbyCartLootbox";
    case WizardTriggerId::ObjectNearbyPinetree:
      return "ObjectNearbyPinetree";
    case WizardTriggerId::ObjectNearbyRushes:
      return "ObjectNearbyRushes";
    case WizardTriggerId::ObjectNearbyDeer:
      return "ObjectNearbyDeer";
    case WizardTriggerId::UseItemCheese:
      return "UseItemCheese";
    case WizardTriggerId::CraftItemCampfire:
      return "CraftItemCampfire";
    case WizardTriggerId::BuildObjectFloor:
      return "BuildObjectFloor";
    case WizardTriggerId::ParameterHungerLow:
      return "ParameterHungerLow";
    case WizardTriggerId::ParameterCurseHigh:
      return "ParameterCurseHigh";
    case WizardTriggerId::ParameterHungerCritical:
      return "ParameterHungerCritical";
    case WizardTriggerId::ParameterThirstCritical:
      return "ParameterThirstCritical";
    case WizardTriggerId::LocationVisitDanger2:
      return "LocationVisitDanger2";
    case WizardTriggerId::LocationVisitDanger3:
      return "LocationVisitDanger3";
    case WizardTriggerId::LocationVisitDanger4:
      return "LocationVisitDanger4";
  }
  // Reached by a value without a case, which still yields text instead of an error: an unlisted
  // 250 becomes "250".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
