#pragma once

// The loading tips: pools of tips by pool id; a scene type names the pool shown while it loads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/common/localized_text.h"
#include "json/record.h"

namespace game {

enum class SceneTipId : int32_t {
  BuildingDefense = 0,
  BuildingProduction = 1,
  BuildingFloorTypes = 2,
  BuildingWallLevels = 3,
  BuildingStorage = 4,
  BuildingDecor = 5,
  HomebaseGeneral = 6,
  ProductionFuel = 7,
  Horse = 20,
  Wyvern = 21,
  Dragon = 22,
  Clan = 23,
  Wagon = 24,
  MapObjects = 25,
  EnergyAndSpeed = 26,
  MiningStoneAndWood = 40,
  GameplayFood = 41,
  GameplayWater = 42,
  GameplaySneakAttack = 43,
  EnemiesHog = 44,
  EnemiesDeer = 45,
  StorageBackpacks = 46,
  EnemiesWolf = 60,
  LootboxesDefense = 61,
  ArmorSet = 62,
  WeaponsSkilletMelee = 63,
  WeaponsCrossbowDistant = 64,
  EnemiesSpider = 80,
  EnemiesBear = 81,
  EnemiesFrog = 82,
  EnemiesUndeadMelee = 83,
  NpcUsersBewareOfAttacks = 100,
  NpcBasesTraps = 101,
  NpcBasesMonsters = 102,
  NpcBasesWalls = 103,
  NpcBasesGeneralInfo = 104,
  DungeonEnemiesUndeadMelee = 120,
  DungeonsGeneralAndLoot = 121,
  EnemiesUndeadBoss = 122,
  DungeonsDifficulty = 123,
  TowerFogMystery = 140,
  TowerHistoryAndLoot = 141,
};

// The value's name (the loading screen names a tip's icon by it), or its number.
std::string ToString(SceneTipId id);

// The pool ids the client names itself.
struct SceneTipPoolId final {
  static constexpr std::string_view UserSector = "user-sector";
  static constexpr std::string_view GlobalMap = "global-map";  // while no scene type is known
  static constexpr std::string_view LocationLvl1 = "location-lvl-1";
  static constexpr std::string_view LocationLvl2 = "location-lvl-2";
  static constexpr std::string_view LocationLvl3 = "location-lvl-3";
  static constexpr std::string_view NPCLocation = "npc-location";
  static constexpr std::string_view Dungeon = "dungeon";
  static constexpr std::string_view Tower = "tower";
};

struct SceneTip final {
  SceneTipId Id{};
  std::shared_ptr<LocalizedText> Title;
  std::shared_ptr<LocalizedText> Description;

  JSON_RECORD(SceneTip, JF(Id, "i"), JF(Title, "n"), JF(Description, "d"));
};

struct SceneTipPool final {
  std::string Id;
  std::vector<std::shared_ptr<SceneTip>> Tips;

  JSON_RECORD_DECL(SceneTipPool, JF(Id, "i"), JF(Tips, "t"));
};

}  // namespace game
