#pragma once

// The raids section of the static data.

#include <cstdint>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct StaticRaidsData {
  int32_t AttacksLimit = 0;           // the most attacks a player holds; divides the refresh time
  int32_t PlayerChestsLimit = 0;      // the most PvP chests a player may carry
  int32_t RaidEnergyPrice = 0;        // carried, not read by the client
  int32_t NoviceProtectionLevel = 0;  // players below this level cannot be raided
  int32_t RobberyMinLevel = 0;        // carried, not read by the client
  base::TimeSpan StolenItemsExpireTime;   // how long a lost item can be bought back
  base::TimeSpan RobberyTime;             // carried, not read by the client
  base::TimeSpan DisableTimeout;          // after a raid, until PvP can be switched off
  base::TimeSpan TravelTime;              // carried, not read by the client
  base::TimeSpan PerUserTimeout;          // cooldown before the same target can be raided again
  base::TimeSpan OfflineProtectionTime;   // protection given to a raided player
  base::TimeSpan AttacksLeftRefreshTime;  // for all attacks to come back
  int32_t BoostCrystalsPerMinute = 0;     // to finish a chest opening at once

  JSON_RECORD_DECL(StaticRaidsData, JF(AttacksLimit, "r"), JF(PlayerChestsLimit, "c"),
                   JF(RaidEnergyPrice, "e"), JF(NoviceProtectionLevel, "p"),
                   JF(RobberyMinLevel, "l"), JF(StolenItemsExpireTime, "h"), JF(RobberyTime, "o"),
                   JF(DisableTimeout, "f"), JF(TravelTime, "m"), JF(PerUserTimeout, "u"),
                   JF(OfflineProtectionTime, "i"), JF(AttacksLeftRefreshTime, "z"),
                   JF(BoostCrystalsPerMinute, "y"));
};

}  // namespace game
