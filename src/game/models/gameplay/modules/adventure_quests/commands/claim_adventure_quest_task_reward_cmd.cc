/*
 * Claims a task's reward through the player's adventure quests wrapper and can take the claim
 * back. PreEdit does not repeat the claim rules, so Validate has to pass for the same input first.
 * The undo state that PreEdit stores is the one link between the claim and a later Undo.
 */
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ClaimAdventureQuestTaskRewardIn, void);

namespace game {

ClaimAdventureQuestTaskRewardCmd::ClaimAdventureQuestTaskRewardCmd(int32_t questId,
                                                                   int32_t taskIndex) {
  _input.QuestId = questId;
  _input.TaskIndex = taskIndex;
  SetServerMethod("AdventureQuests.ClaimTaskReward");
}

void ClaimAdventureQuestTaskRewardCmd::Validate(const IGameplayModelReadonly& model,
                                                const In& input) {
  const ISpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The player has no adventure quests.");
  quests->EnsureCanClaimReward(input.QuestId, input.TaskIndex);
}

void ClaimAdventureQuestTaskRewardCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The claim was not validated.");
  _undo = quests->ClaimReward(input.QuestId, input.TaskIndex);
}

void ClaimAdventureQuestTaskRewardCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The exchange empties _undo before the replay, so a second Undo, or one with no claim before
  // it, does nothing.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
