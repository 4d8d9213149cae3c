/*
 * Claims daily quest rewards through four commands, for one quest or for the whole set, each with
 * a variant that banks the chest and one that gives its prize at once. Each constructor names the
 * server method, Validate() runs one of the two shared EnsureCanTake checks against the model, and
 * Edit() applies the server's answer. Edit() first looks for a reason the answer cannot be applied
 * and, if there is one, hands it to SkipUnappliedChallengeAnswer() and returns before changing the
 * model. Otherwise it updates the quests and the bank, and enqueues the change events of both
 * last.
 */
#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

// One entry for each pair of input and answer types used by the commands below; void stands for
// the set commands, which send no input.
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::GetDailyQuestRewardIn, ::game::GetDailyQuestRewardOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::GetDailyQuestRewardIn,
                      ::game::GetAndOpenDailyQuestRewardOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::GetDailyTotalCompletionRewardOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::GetAndOpenDailyTotalCompletionRewardOut);

namespace game {
namespace {

// Used by the Validate() methods only. The Edit() methods test for missing quests themselves,
// because there it is a reason to skip the answer rather than to throw.
const DailyQuestsWrapperReadonly& QuestsToRead(const IGameplayModelReadonly& model) {
  const DailyQuestsWrapperReadonly* quests = model.User().DailyQuests();
  if (!quests) throw base::InvalidOperationException("The player has no daily quests.");
  return *quests;
}

std::shared_ptr<DailyQuest> RequiredQuest(const DailyQuestsWrapperReadonly& quests, int32_t id) {
  std::shared_ptr<DailyQuest> quest = quests.GetQuest(id);
  if (!quest) {
    throw core::LogicException("Couldn't find quest with id [ " + std::to_string(id) + " ].");
  }
  return quest;
}

// The prize of an opened chest; an absent chest gives nothing.
std::shared_ptr<Prize> PrizeOf(const std::shared_ptr<OpenedRewardChest>& chest) {
  // The result is never null, so callers can pass it to the bank without a check.
  return std::make_shared<Prize>(chest ? chest->AsPrize() : OpenedRewardChest{}.AsPrize());
}

}  // namespace

// The order of the checks decides the message: a quest that is both taken and not completed is
// reported as already taken.
void EnsureCanTakeDailyQuestReward(const DailyQuestsWrapperReadonly& quests, int32_t questId) {
  const std::shared_ptr<DailyQuest> quest = RequiredQuest(quests, questId);
  const auto statics = quests.StaticSection();
  if (!statics) throw core::LogicException("The static data has no daily quests section.");
  // The row is picked by the player's current rank, so the same quest type can have a reward at
  // one rank and none at another.
  const DailyQuestRankType* row = quest->Type(*statics)->Rank(quests.Rank());
  if (!row || !row->HasReward()) {
    throw core::LogicException("Couldn't take reward: quest type doesn't have reward specified.");
  }
  if (quest->IsRewardTaken) throw core::LogicException("Couldn't take reward: already taken.");
  if (!quests.IsCompleted(*quest)) {
    throw core::LogicException("Couldn't take reward: quest is not completed.");
  }
}

void EnsureCanTakeDailyTotalCompletionReward(const DailyQuestsWrapperReadonly& quests) {
  const std::vector<std::shared_ptr<DailyQuest>> active = quests.Get();
  // Without this check an empty set would pass the loop below as fully completed, and front()
  // further down would have no element to read.
  if (active.empty()) throw core::LogicException("Couldn't give reward: there are no quests.");
  for (const auto& quest : active) {
    // A null entry counts as not completed, which also guarantees that the first quest can be
    // dereferenced for the tier.
    if (!quest || !quests.IsCompleted(*quest)) {
      throw core::LogicException("Couldn't give reward: not all of the quests are completed.");
    }
  }
  if (quests.IsTotalCompletionRewardTaken()) {
    throw core::LogicException("Couldn't give reward: already taken.");
  }
  const auto statics = quests.StaticSection();
  if (!statics) throw core::LogicException("The static data has no daily quests section.");
  // Only the first quest's type selects the tier; the types of the others are not compared with
  // it.
  const DailyQuestTierType& tier = statics->GetTierWith(*active.front()->Type(*statics));
  if (tier.TotalCompletionRewards.empty()) {
    throw core::LogicException("Couldn't give reward: specified tier doesn't have it.");
  }
}

GetDailyQuestRewardCmd::GetDailyQuestRewardCmd(int32_t questId) {
  _input.QuestId = questId;
  SetServerMethod("DailyQuests.GetReward");
}

void GetDailyQuestRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  EnsureCanTakeDailyQuestReward(QuestsToRead(model), input.QuestId);
}

void GetDailyQuestRewardCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  const std::shared_ptr<DailyQuest> quest = quests ? quests->GetQuest(input.QuestId) : nullptr;
  // Only the first reason found is reported: an answer with no chest for a quest that is gone is
  // logged as "no chest".
  const char* reason = !output.Chest ? "no chest" : !quest ? "the quest is gone" : nullptr;
  if (reason) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "DailyQuests.GetReward", reason,
                                 json::ToJsonStr(output));
    return;
  }
  // Fetched before the quest is marked, so that a failure to get the bank would leave the reward
  // untaken.
  SpBankStorageWrapper& bank = BankToEdit(model);
  quest->IsRewardTaken = true;
  bank.Add(output.Chest);
  quests->OnChanged.Enqueue();
  bank.OnChanged.Enqueue();
}

GetAndOpenDailyQuestRewardCmd::GetAndOpenDailyQuestRewardCmd(int32_t questId) {
  _input.QuestId = questId;
  SetServerMethod("DailyQuests.GetAndOpenReward");
}

void GetAndOpenDailyQuestRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  EnsureCanTakeDailyQuestReward(QuestsToRead(model), input.QuestId);
}

// Unlike the banking variant, a missing chest is no reason to skip here: PrizeOf() turns it into
// an empty prize and the reward is still marked taken.
void GetAndOpenDailyQuestRewardCmd::Edit(IGameplayModel& model, const In& input,
                                         const Out& output) {
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  const std::shared_ptr<DailyQuest> quest = quests ? quests->GetQuest(input.QuestId) : nullptr;
  if (!quest) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "DailyQuests.GetAndOpenReward",
                                 "the quest is gone", json::ToJsonStr(output));
    return;
  }
  // The lambda captures locals by reference, so it has to run before Edit() returns.
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    // The prize is built and given before the quest is marked, so an exception in either step
    // leaves IsRewardTaken as it was.
    const std::shared_ptr<Prize> prize = PrizeOf(output.Chest);
    (void)bank.Give(prize, /*report=*/false);
    quest->IsRewardTaken = true;
    quests->OnChanged.Enqueue();
    bank.OnChanged.Enqueue();
  });
}

GetDailyTotalCompletionRewardCmd::GetDailyTotalCompletionRewardCmd() {
  SetServerMethod("DailyQuests.GetTotalCompletionReward");
}

void GetDailyTotalCompletionRewardCmd::Validate(const IGameplayModelReadonly& model) {
  EnsureCanTakeDailyTotalCompletionReward(QuestsToRead(model));
}

void GetDailyTotalCompletionRewardCmd::Edit(IGameplayModel& model, const Out& output) {
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  const char* reason = !output.Chest ? "no chest"
                       : !quests     ? "the player has no daily quests"
                                     : nullptr;
  if (reason) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "DailyQuests.GetTotalCompletionReward",
                                 reason, json::ToJsonStr(output));
    return;
  }
  SpBankStorageWrapper& bank = BankToEdit(model);
  // Only the set's flag changes; the quests' own IsRewardTaken flags stay as they are.
  quests->SetIsTotalCompletionRewardTaken(true);
  bank.Add(output.Chest);
  quests->OnChanged.Enqueue();
  bank.OnChanged.Enqueue();
}

GetAndOpenDailyTotalCompletionRewardCmd::GetAndOpenDailyTotalCompletionRewardCmd() {
  SetServerMethod("DailyQuests.GetAndOpenTotalCompletionReward");
}

void GetAndOpenDailyTotalCompletionRewardCmd::Validate(const IGameplayModelReadonly& model) {
  EnsureCanTakeDailyTotalCompletionReward(QuestsToRead(model));
}

// Works in two phases. The first checks the quests, the new set and every chest and collects a
// reason without touching the model; the second gives the prizes and then either closes the
// current set or replaces it.
void GetAndOpenDailyTotalCompletionRewardCmd::Edit(IGameplayModel& model, const Out& output) {
  static constexpr const char* kMethod = "DailyQuests.GetAndOpenTotalCompletionReward";
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  // An absent list and an empty one mean the same: no next set has come, and the current one
  // stays.
  const bool hasNewQuests = output.NewQuests && !output.NewQuests->empty();
  std::string reason;
  if (!quests || !quests->Data()) reason = "the player has no daily quests";
  if (reason.empty() && hasNewQuests) {
    for (const auto& quest : *output.NewQuests) {
      // One null entry rejects the whole answer, before any prize is given or any old quest
      // removed.
      if (!quest) reason = "an empty new quest";
    }
  }
  // Every prize is read before the first is given.
  std::vector<std::shared_ptr<Prize>> prizes;
  if (reason.empty()) {
    // An exception while reading a chest becomes a skip reason. With a chest and two additional
    // chests, three prizes are collected in that order; a null additional chest adds an empty
    // prize.
    try {
      prizes.push_back(PrizeOf(output.Chest));
      if (output.AdditionalChests) {
        for (const auto& chest : *output.AdditionalChests) prizes.push_back(PrizeOf(chest));
      }
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  if (!reason.empty()) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), kMethod, reason,
                                 json::ToJsonStr(output));
    return;
  }
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    for (const auto& prize : prizes) (void)bank.Give(prize, /*report=*/false);
    if (!hasNewQuests) {
      for (const auto& quest : quests->Get()) {
        // Marks the single rewards too, so EnsureCanTakeDailyQuestReward() refuses them from now
        // on.
        if (quest) quest->IsRewardTaken = true;
      }
      quests->SetIsTotalCompletionRewardTaken(true);
    } else {
      // The old quests go before the new ones are added; in the other order this loop would meet
      // the new quests as well.
      for (const auto& quest : quests->Get()) (void)quests->Remove(quest);
      for (const auto& quest : *output.NewQuests) (void)quests->Add(quest, -1);
      quests->MoveToNextRank();
      // The set and the rank have already changed here, so a tier that cannot be found must not
      // abort the rest: the new reward is still stored and the events still enqueued. Exceptions
      // other than LogicException pass through.
      try {
        quests->RefreshTier();
      } catch (const core::LogicException& e) {
        static logging::ILog& log = logging::LogManager::GetLogger("DailyQuestCommands");
        log.Warn(std::string("The daily quests keep their tier: ") + e.what());
      }
      // NewReward is read only when a new set arrives; in an answer without new quests it is
      // ignored.
      quests->SetTotalCompletionReward(output.NewReward);
    }
    quests->OnChanged.Enqueue();
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
