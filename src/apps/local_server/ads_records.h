#pragma once

// The local server's session chests ("sc" of the player's data) and rewarded-video ads ("ad"):
// the chest given and not claimed with its cards, the gifts of the day, the pending ad rewards and
// when a video of each kind was last watched. Times are milliseconds since 1970.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/prize_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

namespace ads_types {
constexpr int32_t kSessionChest = 1;
constexpr int32_t kReward = 2;
constexpr int32_t kCraftingBoost = 3;
constexpr int32_t kEffects = 4;
}  // namespace ads_types

struct SessionChestCardRecord {
  PrizeRecord Prize;
  std::optional<int32_t> Chest;  // the chest type the card shows
  JSON_RECORD(SessionChestCardRecord, JF(Prize, "p"), JF(Chest, "c"));
};

struct SessionChestRecord {
  std::vector<SessionChestCardRecord> Rewards;
  JSON_RECORD(SessionChestRecord, JF(Rewards, "p"));
};

struct SessionChestsSection {
  std::optional<SessionChestRecord> Current;
  std::optional<int64_t> LastGivenTime;
  int32_t TodayGivenTimes = 0;
  JSON_RECORD_DECL(SessionChestsSection, JF(Current, "c"), JF(LastGivenTime, "s"),
                   JF(TodayGivenTimes, "g"));
};

struct AdsRewardRecord {
  int32_t Id = 0;
  int32_t TypeId = 0;
  std::optional<PrizeRecord> Prize;
  int64_t Until = 0;
  JSON_RECORD(AdsRewardRecord, JF(Id, "i"), JF(TypeId, "t"), JF(Prize, "p"), JF(Until, "e"));
};

struct AdsSection {
  int32_t NextRewardId = 0;
  std::optional<std::vector<AdsRewardRecord>> Rewards;
  std::optional<base::Dictionary<int32_t, int64_t>> Watched;  // by kind
  JSON_RECORD_DECL(AdsSection, JF(NextRewardId, "n"), JF(Rewards, "r"), JF(Watched, "w"));
};

}  // namespace local_server
