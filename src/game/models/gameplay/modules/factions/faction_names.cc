/*
 * Turns faction ids, note types and achievement ids into text for messages. Each switch lists its
 * members without a default, and a value that matches none falls through to the return below it,
 * which prints its number.
 */
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"

namespace game {

std::string ToString(FactionType type) {
  switch (type) {
    case FactionType::Defenders:
      return "Defenders";
    case FactionType::Wizards:
      return "Wizards";
    case FactionType::Rogues:
      return "Rogues";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// Needs its own switch because the numbers differ from FactionType: 1 is "Wizards" here but
// "Defenders" there, so casting one enum to the other would give the wrong name.
std::string ToString(FactionNoteType type) {
  switch (type) {
    case FactionNoteType::Wizards:
      return "Wizards";
    case FactionNoteType::Defenders:
      return "Defenders";
    case FactionNoteType::Rogues:
      return "Rogues";
    case FactionNoteType::Adventure:
      return "Adventure";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string ToString(FactionAchievementTypeId id) {
  switch (id) {
    case FactionAchievementTypeId::CollectNotesW:
      return "CollectNotesW";
    case FactionAchievementTypeId::GetGoldMedalsW:
      return "GetGoldMedalsW";
    case FactionAchievementTypeId::KillEnemyW:
      return "KillEnemyW";
    case FactionAchievementTypeId::CollectNotesD:
      return "CollectNotesD";
    case FactionAchievementTypeId::GetGoldMedalsD:
      return "GetGoldMedalsD";
    case FactionAchievementTypeId::KillEnemyD:
      return "KillEnemyD";
    case FactionAchievementTypeId::CollectNotesR:
      return "CollectNotesR";
    case FactionAchievementTypeId::GetGoldMedalsR:
      return "GetGoldMedalsR";
    case FactionAchievementTypeId::KillEnemyR:
      return "KillEnemyR";
  }
  // The achievement ids have gaps, so 2002 comes out as "2002" although 2001 and 2003 have names.
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
