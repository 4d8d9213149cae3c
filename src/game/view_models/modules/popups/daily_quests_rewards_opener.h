#pragma once

// Shows what the daily quests' opened reward chests gave, from the answer of a command that takes
// and opens a quest's reward or the set's total reward (the total reward's chest first, then its
// additional chests). Called from the command's success callback by whoever runs it; the popup
// opens also when the screen that ran the command has closed: the player sees what was given.

namespace game {

struct GetAndOpenDailyQuestRewardOut;
struct GetAndOpenDailyTotalCompletionRewardOut;

void OpenDailyQuestsRewardsPopup(const GetAndOpenDailyQuestRewardOut& output);
void OpenDailyQuestsRewardsPopup(const GetAndOpenDailyTotalCompletionRewardOut& output);

}  // namespace game
