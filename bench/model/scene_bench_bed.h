#pragma once

// A grown home sector of 2,000 objects for the scene benchmarks: a quarter resources, a quarter
// buildings, 15 % floors and walls, mobs, chests (each with its empty storage) and treasures, the
// player standing beside a mob of type 11 with eight equipped items. SceneBenchBed holds it in the
// tests' player model with its module wrappers (ModulesUser); FillSceneBenchPlayer puts the same
// player into any player data, for a bed of another model.

#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"

namespace game {
struct StaticData;
struct UserGameData;
}  // namespace game

namespace bench {

// 1 the player; 10 and 11 mobs (11 with armour, accuracy and criticals); 22 a building; 50 a
// resource; 52 a treasure; 400003 a chest that upgrades to 400004; 200002 a floor and 200007 a
// wall. Items 30 to 37 are worn in the equipment storage type 2, one per slot from Backpack (100)
// to Belt (107), each with battle numbers; 36 is the weapon.
extern const char* const kSceneBenchStatics;

extern const base::DateTime kSceneBenchNow;

constexpr int kSceneBenchObjects = 2000;
constexpr int kSceneBenchSide = 100;  // tiles on each side of the sector
// The player's object, on the free row beside the first mob of type 11 (object 13 at (13, 0)).
constexpr int32_t kSceneBenchPlayerId = kSceneBenchObjects + 2;

int64_t SceneBenchMs(int64_t offset);

// The k-th of the 300 due times over the 7 days before now; pairs k, k+1 with k % 20 == 0 are
// equal.
int64_t SceneBenchDueMs(int k);

// The type of the i-th object (its id is i + 2), in the proportions of a grown camp. Floors and
// walls take even places only, where no timed state falls.
int32_t SceneBenchType(int i);

// The sector's objects, idle; every 40th has a state reset 1 to 50 minutes ahead, and every
// 40th chest an upgrade finishing ahead, so the search reads due times that are not yet due.
//
// With `gap`, the normalization time lies 7 days back instead: 300 of the objects have a state
// reset or an upgrade due over the gap (every tenth pair at one time) and 50 are still ahead.
std::string SceneBenchSectorObjects(bool gap);

// The sector's container with an empty storage of each chest.
std::string SceneBenchStorages();

// The static data of kSceneBenchStatics.
std::shared_ptr<game::StaticData> SceneBenchStaticData();

// Puts the player into `data`: the sector as its only scene, the map's sector state, the hero,
// the equipment, the generator and the normalization time (7 days back with `gap`).
void FillSceneBenchPlayer(game::UserGameData& data, bool gap);

// The player's model holding the sector as its only scene, the player standing in it.
struct SceneBenchBed : game::test::ModulesUserBed {
  explicit SceneBenchBed(bool gap = false);
  ~SceneBenchBed();
  SceneBenchBed(const SceneBenchBed&) = delete;
  SceneBenchBed& operator=(const SceneBenchBed&) = delete;

  std::shared_ptr<game::StaticDataService> statics = std::make_shared<game::StaticDataService>();
  core::test::ScopedService<game::IStaticDataService> staticsSlot{statics};
  std::shared_ptr<game::ServerSettingsService> serverSettings =
      game::ServerSettingsService::Create();
  core::test::ScopedService<game::ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<game::BattleLogService> battleLog = std::make_shared<game::BattleLogService>();
  core::test::ScopedService<game::IBattleLogService> battleLogSlot{battleLog};
  std::shared_ptr<game::test::ModulesUser> player;
};

}  // namespace bench
