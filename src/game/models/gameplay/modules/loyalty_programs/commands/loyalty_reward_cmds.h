#pragma once

// The two loyalty steps' commands: "LoyaltyProgram.ClaimLoyaltyReward" claims a step of the
// weekly program's current iteration (nothing changes before the reply);
// "LoyaltyProgram.TakeLoyaltyReward" takes a step of the paid program, marking it taken at once.
// Both claim the server's rolled chests and withdraw the step's reminders.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_given_reward.h"
#include "json/record.h"

namespace game {

struct LoyaltyRewardIn final {
  LoyaltyProgramTypeId TypeId{};
  int32_t Step = 0;

  JSON_RECORD(LoyaltyRewardIn, JF(TypeId, "x"), JF(Step, "s"));
};

struct LoyaltyRewardOut final {
  std::shared_ptr<LoyaltyProgramGivenReward> GivenReward;

  JSON_RECORD(LoyaltyRewardOut, JF(GivenReward, "r"));
};

class ClaimLoyaltyRewardCmd final : public UserLogicCmd<LoyaltyRewardIn, LoyaltyRewardOut> {
 public:
  using In = LoyaltyRewardIn;
  using Out = LoyaltyRewardOut;

  ClaimLoyaltyRewardCmd(LoyaltyProgramTypeId typeId, int32_t step);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // In order: the weekly program switched on (6 "Cannot take reward: disabled."), the program
  // (0), the step of its current iteration available (0 "Step [ {0} ] is not available.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The step claimed in the current iteration, the reward given, the programs' change queued and
  // the step's reminders withdrawn.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class TakeLoyaltyRewardCmd final : public UserLogicCmd<LoyaltyRewardIn, LoyaltyRewardOut> {
 public:
  using In = LoyaltyRewardIn;
  using Out = LoyaltyRewardOut;

  TakeLoyaltyRewardCmd(LoyaltyProgramTypeId typeId, int32_t step);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // In order: the paid program switched on (6), the program (0), the step within the static
  // program's steps (7 "Cannot take reward: invalid step [ {0} ]."), not taken (650 "Cannot take
  // reward: already taken."), completed (651 "Cannot take reward: step is not completed.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The step added to TakenSteps; the programs' change queued.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The reward given and the step's reminders withdrawn.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The first such step taken out of TakenSteps; the programs' change queued.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
