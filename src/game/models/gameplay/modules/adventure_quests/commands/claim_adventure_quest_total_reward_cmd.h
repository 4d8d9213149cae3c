#pragma once

// "AdventureQuests.ClaimTotalReward": an adventure quest's total reward is claimed at once (the
// next giver taking the old giver's place); a rejection takes the claim back. Once the server
// agrees, a faction quest that is still held loses its expire-soon push.

#include <cstdint>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct ClaimAdventureQuestTotalRewardIn final {
  int32_t QuestId = 0;
  int32_t TaskIndex = 0;  // always 0

  JSON_RECORD(ClaimAdventureQuestTotalRewardIn, JF(QuestId, "i"), JF(TaskIndex, "t"));
};

class ClaimAdventureQuestTotalRewardCmd final
    : public UserLogicInputCmd<ClaimAdventureQuestTotalRewardIn> {
 public:
  using In = ClaimAdventureQuestTotalRewardIn;

  explicit ClaimAdventureQuestTotalRewardCmd(int32_t questId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The total claim check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The claim; its undo state is kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // A faction quest still held: its expire-soon push cancelled.
  void Edit(IGameplayModel& model, const In& input) override;
  // Replays the kept undo state.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
