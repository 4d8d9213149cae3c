#pragma once

// The local server's loyalty programs: the player's programs ("lp" of the player's data), their
// static rows ("lp" of the static set), and the two requests that take a program's reward: a
// weekly iteration's day ("LoyaltyProgram.ClaimLoyaltyReward") and a paid program's step
// ("LoyaltyProgram.TakeLoyaltyReward"). Each reward's chests are rolled by the server and given.
// The served settings ("y") switch both programs on, so neither request is refused as disabled.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/loyalty_records.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct PlayerState;

struct LoyaltyChestRow {
  int32_t ChestTypeId = 0;
  JSON_RECORD(LoyaltyChestRow, JF(ChestTypeId, "r"));
};

struct LoyaltyRewardRow {
  std::optional<LoyaltyChestRow> FreeChest;
  std::optional<LoyaltyChestRow> PaidChest;
  JSON_RECORD(LoyaltyRewardRow, JF(FreeChest, "c"), JF(PaidChest, "p"));
};

struct LoyaltyStayOnlineGoalRow {
  double Seconds = 0;
  JSON_RECORD(LoyaltyStayOnlineGoalRow, JF(Seconds, "s"));
};

struct LoyaltyPlayDaysGoalRow {
  int32_t Count = 0;
  JSON_RECORD(LoyaltyPlayDaysGoalRow, JF(Count, "x"));
};

// A step of the paid program: reached by online time or by days played.
struct LoyaltyStepRow {
  std::optional<base::Dictionary<int32_t, LoyaltyRewardRow>> IterativeRewards;
  LoyaltyRewardRow DefaultReward;
  std::optional<LoyaltyStayOnlineGoalRow> StayOnline;
  std::optional<LoyaltyPlayDaysGoalRow> PlayDays;
  JSON_RECORD(LoyaltyStepRow, JF(IterativeRewards, "i"), JF(DefaultReward, "r"),
              JF(StayOnline, "o"), JF(PlayDays, "d"));
};

// A day of a weekly iteration.
struct LoyaltyIterationStepRow {
  LoyaltyRewardRow Reward;
  std::optional<LoyaltyDaysRecord> Days;
  JSON_RECORD(LoyaltyIterationStepRow, JF(Reward, "r"), JF(Days, "d"));
};

struct LoyaltyIterationTypeRow {
  int32_t Id = 0;
  int32_t NextId = 0;
  std::vector<LoyaltyIterationStepRow> Steps;
  JSON_RECORD(LoyaltyIterationTypeRow, JF(Id, "i"), JF(NextId, "n"), JF(Steps, "s"));
};

struct LoyaltyProgramTypeRow {
  int32_t Id = 0;
  std::optional<std::vector<LoyaltyIterationTypeRow>> Iterations;
  std::optional<std::vector<LoyaltyStepRow>> Steps;
  std::optional<RawJson> IterativePriceIds;
  std::optional<int32_t> DefaultPriceId;
  const LoyaltyIterationTypeRow* Iteration(int32_t id) const;
  JSON_RECORD(LoyaltyProgramTypeRow, JF(Id, "i"), JF(Iterations, "r"), JF(Steps, "s"),
              JF(IterativePriceIds, "p"), JF(DefaultPriceId, "d"));
};

struct LoyaltySectionRows {
  std::vector<LoyaltyProgramTypeRow> All;
  const LoyaltyProgramTypeRow* One(int32_t typeId) const;
  JSON_RECORD(LoyaltySectionRows, JF(All, "t"));
};

// The loyalty rows of the served static set, read once; none when the set has no such section.
const LoyaltySectionRows* LoyaltyRows();

// A new player's programs: the paid one with its first step reached, and the weekly one in its
// first iteration with one day played.
LoyaltySection NewLoyalty();

bool IsLoyaltyCommand(std::string_view serverMethod);
CommandAnswer ApplyLoyaltyCommand(PlayerState& state, ServerDraws& draws,
                                  std::string_view serverMethod, const RawJson& input, int64_t now);

}  // namespace local_server
