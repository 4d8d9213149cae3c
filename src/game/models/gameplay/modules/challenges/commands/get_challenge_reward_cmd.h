#pragma once

// "Challenges.GetChallengeReward": a completed challenge's reward is taken and the challenge
// removed at once; the server's answer brings the challenges that follow it. A rejection puts the
// challenge back and takes the reward back.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

struct GetChallengeRewardIn final {
  int32_t Id = 0;  // the challenge

  JSON_RECORD(GetChallengeRewardIn, JF(Id, "i"));
};

struct GetChallengeRewardOut final {
  std::optional<std::vector<std::shared_ptr<Challenge>>> NewChallenges;

  JSON_RECORD(GetChallengeRewardOut, JF(NewChallenges, "c"));
};

class GetChallengeRewardCmd final
    : public UserLogicCmd<GetChallengeRewardIn, GetChallengeRewardOut> {
 public:
  using In = GetChallengeRewardIn;
  using Out = GetChallengeRewardOut;

  explicit GetChallengeRewardCmd(int32_t challengeId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The challenges' claim check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The reward given and the challenge removed; the undo state is kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Appends each new challenge with a fresh id and counts it under its type's category, then
  // queues OnChanged; no list changes nothing. A list with an empty entry or a type the static
  // data lacks changes nothing and asks for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Replays the kept undo state.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
