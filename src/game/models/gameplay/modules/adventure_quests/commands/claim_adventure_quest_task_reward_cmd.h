#pragma once

// "AdventureQuests.ClaimTaskReward": a task's reward of an adventure quest is claimed at once
// (with the whole quest when it has no total reward and this was its last task); a rejection
// takes the claim back.

#include <cstdint>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct ClaimAdventureQuestTaskRewardIn final {
  int32_t QuestId = 0;
  int32_t TaskIndex = 0;

  JSON_RECORD(ClaimAdventureQuestTaskRewardIn, JF(QuestId, "i"), JF(TaskIndex, "t"));
};

class ClaimAdventureQuestTaskRewardCmd final
    : public UserLogicInputCmd<ClaimAdventureQuestTaskRewardIn> {
 public:
  using In = ClaimAdventureQuestTaskRewardIn;

  ClaimAdventureQuestTaskRewardCmd(int32_t questId, int32_t taskIndex);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The task claim check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The claim; its undo state is kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Replays the kept undo state.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
