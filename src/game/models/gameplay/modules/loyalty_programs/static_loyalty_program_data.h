#pragma once

// The loyalty programs section of the static data (key "lp"): each program's steps (paid program)
// or iteration types (weekly program), its rewards and store prices.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct LoyaltyProgram;
struct LoyaltyProgramIteration;

struct LoyaltyProgramChestReward final {
  RewardChestTypeId ChestTypeId{};

  JSON_RECORD(LoyaltyProgramChestReward, JF(ChestTypeId, "r"));
};

struct LoyaltyProgramReward final {
  std::shared_ptr<LoyaltyProgramChestReward> FreeChest;
  std::shared_ptr<LoyaltyProgramChestReward> PaidChest;

  JSON_RECORD(LoyaltyProgramReward, JF(FreeChest, "c"), JF(PaidChest, "p"));
};

struct StayOnlineLoyaltyProgramStep final {
  double Seconds = 0;

  JSON_RECORD(StayOnlineLoyaltyProgramStep, JF(Seconds, "s"));
};

struct PlayDaysLoyaltyProgramStep final {
  int32_t Count = 0;

  JSON_RECORD(PlayDaysLoyaltyProgramStep, JF(Count, "x"));
};

// A step of the paid program: reached by online time, else by days played.
struct LoyaltyProgramStep final {
  std::optional<base::Dictionary<int32_t, std::shared_ptr<LoyaltyProgramReward>>> IterativeRewards;
  std::shared_ptr<LoyaltyProgramReward> DefaultReward;
  std::shared_ptr<StayOnlineLoyaltyProgramStep> StayOnline;
  std::shared_ptr<PlayDaysLoyaltyProgramStep> PlayDays;

  // The reward of the program's pass (IterationIndex), else DefaultReward; NextReward: of the
  // following pass.
  std::shared_ptr<LoyaltyProgramReward> Reward(const LoyaltyProgram& program) const;
  std::shared_ptr<LoyaltyProgramReward> NextReward(const LoyaltyProgram& program) const;
  // By the stay-online goal when there is one, else by the days goal; never with neither.
  bool Completed(const LoyaltyProgram& program) const;

  JSON_RECORD(LoyaltyProgramStep, JF(IterativeRewards, "i"), JF(DefaultReward, "r"),
              JF(StayOnline, "o"), JF(PlayDays, "d"));
};

// An iteration of the weekly program.
struct LoyaltyProgramIterationType final {
  struct DaysInfo final {
    int32_t Amount = 0;

    JSON_RECORD(DaysInfo, JF(Amount, "a"));
  };

  struct Step final {
    std::shared_ptr<LoyaltyProgramReward> Reward;
    std::shared_ptr<DaysInfo> Days;  // days to play before the step completes
    bool Featured = false;
    std::optional<std::vector<std::shared_ptr<LocalizedText>>> FeaturedLines;

    // Without a days goal, or in an iteration without a days record, the step is completed.
    bool IsCompleted(const LoyaltyProgramIteration& iteration) const;

    JSON_RECORD(Step, JF(Reward, "r"), JF(Days, "d"), JF(Featured, "f"), JF(FeaturedLines, "l"));
  };

  int32_t Id = 0;
  int32_t NextId = 0;
  std::optional<std::vector<std::shared_ptr<Step>>> Steps;

  // The step's row; null when the index lies outside the steps.
  std::shared_ptr<const Step> StepAt(int32_t step) const;
  // The step's reward; outside 0 to count-1 a LogicException (code 0) "[ {0} ] step is out of
  // range. Expected [ 0, {1} ].".
  std::shared_ptr<LoyaltyProgramReward> Reward(int32_t step) const;

  JSON_RECORD(LoyaltyProgramIterationType, JF(Id, "i"), JF(NextId, "n"), JF(Steps, "s"));
};

struct LoyaltyProgramType final {
  LoyaltyProgramTypeId Id{};
  std::optional<std::vector<std::shared_ptr<LoyaltyProgramIterationType>>> Iterations;
  std::optional<std::vector<std::shared_ptr<LoyaltyProgramStep>>> Steps;
  std::optional<base::Dictionary<int32_t, int32_t>> IterativePriceIds;
  std::optional<int32_t> DefaultPriceId;

  // The first iteration type with the id; null when there is none.
  std::shared_ptr<const LoyaltyProgramIterationType> Iteration(int32_t id) const;
  // The iteration's store price id, else DefaultPriceId.
  std::optional<int32_t> PriceId(int32_t iteration) const;

  JSON_RECORD_DECL(LoyaltyProgramType, JF(Id, "i"), JF(Iterations, "r"), JF(Steps, "s"),
                   JF(IterativePriceIds, "p"), JF(DefaultPriceId, "d"));
};

struct StaticLoyaltyProgramData final {
  std::optional<std::vector<std::shared_ptr<LoyaltyProgramType>>> All;

  // The first row with the id; null when there is none.
  std::shared_ptr<const LoyaltyProgramType> One(LoyaltyProgramTypeId id) const;

  JSON_RECORD_DECL(StaticLoyaltyProgramData, JF(All, "t"));
};

// One on the current static data's loyalty section; null without static data or section.
std::shared_ptr<const LoyaltyProgramType> AsType(LoyaltyProgramTypeId id,
                                                 const IStaticDataService& service);

}  // namespace game
