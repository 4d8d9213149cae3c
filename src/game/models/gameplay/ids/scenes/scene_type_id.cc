/*
 * Gives a scene type its printed name. A constant table pairs the ids with their names, ToString
 * scans it from the front, and an id that matches no row comes out as its decimal number.
 */
#include "game/models/gameplay/ids/scenes/scene_type_id.h"

#include <iterator>
#include <string_view>

namespace game {
namespace {

struct NamedSceneType {
  SceneTypeId id;
  std::string_view name;
};

// The names are spelled out because the numbers do not yield them: the second S2 ridge is 310 and
// the second S3 ridge 320, yet DungeonD1_1 is 510 and DungeonD1_3 is 511. A new enumerator needs
// its own row here, or it prints as a number.
constexpr NamedSceneType kSceneTypeNames[] = {
    {SceneTypeId::None, "None"},
    {SceneTypeId::PineForestF1, "PineForestF1"},
    {SceneTypeId::PineForestF2, "PineForestF2"},
    {SceneTypeId::PineForestF3, "PineForestF3"},
    {SceneTypeId::OakForestO3, "OakForestO3"},
    {SceneTypeId::CursedForestC3, "CursedForestC3"},
    {SceneTypeId::CursedForestC3_2, "CursedForestC3_2"},
    {SceneTypeId::CursedForestC3_3, "CursedForestC3_3"},
    {SceneTypeId::StoneRidgeS1, "StoneRidgeS1"},
    {SceneTypeId::StoneRidgeS2, "StoneRidgeS2"},
    {SceneTypeId::StoneRidgeS3, "StoneRidgeS3"},
    {SceneTypeId::StoneRidgeS2_2, "StoneRidgeS2_2"},
    {SceneTypeId::StoneRidgeS3_2, "StoneRidgeS3_2"},
    {SceneTypeId::NpcUserU1, "NpcUserU1"},
    {SceneTypeId::NpcUserU2, "NpcUserU2"},
    {SceneTypeId::NpcUserU3, "NpcUserU3"},
    {SceneTypeId::NpcUserU2_2, "NpcUserU2_2"},
    {SceneTypeId::NpcUserU3_2, "NpcUserU3_2"},
    {SceneTypeId::DungeonD1, "DungeonD1"},
    {SceneTypeId::DungeonD2, "DungeonD2"},
    {SceneTypeId::DungeonD3, "DungeonD3"},
    {SceneTypeId::DungeonD1_1, "DungeonD1_1"},
    {SceneTypeId::DungeonD1_3, "DungeonD1_3"},
    {SceneTypeId::Tower, "Tower"},
    {SceneTypeId::Homebase, "Homebase"},
    {SceneTypeId::Wizard, "Wizard"},
    {SceneTypeId::AmbushedCaravanA1, "AmbushedCaravanA1"},
    {SceneTypeId::AmbushedCaravanA2, "AmbushedCaravanA2"},
    {SceneTypeId::Adventure1Main, "Adventure1Main"},
    {SceneTypeId::Adventure1Swamp, "Adventure1Swamp"},
    {SceneTypeId::Adventure2Main, "Adventure2Main"},
    {SceneTypeId::Adventure2Cave, "Adventure2Cave"},
    {SceneTypeId::Adventure3Main, "Adventure3Main"},
    {SceneTypeId::Adventure3Basement, "Adventure3Basement"},
    {SceneTypeId::Adventure3Cave, "Adventure3Cave"},
    {SceneTypeId::Adventure3Volcano, "Adventure3Volcano"},
    {SceneTypeId::ChristmasLocation, "ChristmasLocation"},
};

}  // namespace

std::string ToString(SceneTypeId id) {
  for (const NamedSceneType& named : kSceneTypeNames) {
    // Zero is matched like the other rows and prints as "None", so a caller that wants to treat
    // the absence of a scene apart has to test the id, not look for an empty text.
    if (named.id == id) return std::string(named.name);
  }
  // An id between the named ones ends here: 4 prints as "4".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
