#pragma once

// "Challenges.RerollChallenge": a challenge that is not daily and not completed is replaced by
// another of its category, while the day's rerolls last. Nothing changes before the answer.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "json/record.h"

namespace game {

struct RerollChallengeIn final {
  int32_t Id = 0;  // the challenge

  JSON_RECORD(RerollChallengeIn, JF(Id, "i"));
};

struct RerollChallengeOut final {
  std::shared_ptr<Challenge> NewChallenge;

  JSON_RECORD(RerollChallengeOut, JF(NewChallenge, "c"));
};

class RerollChallengeCmd final : public UserLogicCmd<RerollChallengeIn, RerollChallengeOut> {
 public:
  using In = RerollChallengeIn;
  using Out = RerollChallengeOut;

  explicit RerollChallengeCmd(int32_t challengeId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The challenges' reroll check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The new challenge in place of the old one. An answer without a new challenge, or for a
  // challenge the model no longer holds, changes nothing and asks for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
