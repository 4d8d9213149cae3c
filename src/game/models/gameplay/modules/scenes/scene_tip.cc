/*
 * Turns tip ids into names by a linear search of a fixed table, and holds the out-of-line part of
 * the tip pool's JSON record.
 */
#include "game/models/gameplay/modules/scenes/scene_tip.h"

#include <string_view>
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneTipPool);

namespace game {
namespace {

// The name views a string literal, so the table owns no text; ToString copies it into the string
// it returns.
struct NamedTip {
  SceneTipId id;
  std::string_view name;
};

// This table is kept in step with the enum by hand: a value added only to the enum still compiles,
// but prints as its number. The names are used to find icons, so changing a string here changes
// the icon that is asked for.
constexpr NamedTip kTipNames[] = {
    {SceneTipId::BuildingDefense, "BuildingDefense"},
    {SceneTipId::BuildingProduction, "BuildingProduction"},
    {SceneTipId::BuildingFloorTypes, "BuildingFloorTypes"},
    {SceneTipId::BuildingWallLevels, "BuildingWallLevels"},
    {SceneTipId::BuildingStorage, "BuildingStorage"},
    {SceneTipId::BuildingDecor, "BuildingDecor"},
    {SceneTipId::HomebaseGeneral, "HomebaseGeneral"},
    {SceneTipId::ProductionFuel, "ProductionFuel"},
    {SceneTipId::Horse, "Horse"},
    {SceneTipId::Wyvern, "Wyvern"},
    {SceneTipId::Dragon, "Dragon"},
    {SceneTipId::Clan, "Clan"},
    {SceneTipId::Wagon, "Wagon"},
    {SceneTipId::MapObjects, "MapObjects"},
    {SceneTipId::EnergyAndSpeed, "EnergyAndSpeed"},
    {SceneTipId::MiningStoneAndWood, "MiningStoneAndWood"},
    {SceneTipId::GameplayFood, "GameplayFood"},
    {SceneTipId::GameplayWater, "GameplayWater"},
    {SceneTipId::GameplaySneakAttack, "GameplaySneakAttack"},
    {SceneTipId::EnemiesHog, "EnemiesHog"},
    {SceneTipId::EnemiesDeer, "EnemiesDeer"},
    {SceneTipId::StorageBackpacks, "StorageBackpacks"},
    {SceneTipId::EnemiesWolf, "EnemiesWolf"},
    {SceneTipId::LootboxesDefense, "LootboxesDefense"},
    {SceneTipId::ArmorSet, "ArmorSet"},
    {SceneTipId::WeaponsSkilletMelee, "WeaponsSkilletMelee"},
    {SceneTipId::WeaponsCrossbowDistant, "WeaponsCrossbowDistant"},
    {SceneTipId::EnemiesSpider, "EnemiesSpider"},
    {SceneTipId::EnemiesBear, "EnemiesBear"},
    {SceneTipId::EnemiesFrog, "EnemiesFrog"},
    {SceneTipId::EnemiesUndeadMelee, "EnemiesUndeadMelee"},
    {SceneTipId::NpcUsersBewareOfAttacks, "NpcUsersBewareOfAttacks"},
    {SceneTipId::NpcBasesTraps, "NpcBasesTraps"},
    {SceneTipId::NpcBasesMonsters, "NpcBasesMonsters"},
    {SceneTipId::NpcBasesWalls, "NpcBasesWalls"},
    {SceneTipId::NpcBasesGeneralInfo, "NpcBasesGeneralInfo"},
    {SceneTipId::DungeonEnemiesUndeadMelee, "DungeonEnemiesUndeadMelee"},
    {SceneTipId::DungeonsGeneralAndLoot, "DungeonsGeneralAndLoot"},
    {SceneTipId::EnemiesUndeadBoss, "EnemiesUndeadBoss"},
    {SceneTipId::DungeonsDifficulty, "DungeonsDifficulty"},
    {SceneTipId::TowerFogMystery, "TowerFogMystery"},
    {SceneTipId::TowerHistoryAndLoot, "TowerHistoryAndLoot"},
};

}  // namespace

std::string ToString(SceneTipId id) {
  for (const NamedTip& named : kTipNames) {
    // Each id has one row, so the order of the rows does not affect the answer.
    if (named.id == id) return std::string(named.name);
  }
  // The enum can hold a number that has no enumerator: 8 falls between ProductionFuel (7) and
  // Horse (20), and comes out as "8".
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace game
