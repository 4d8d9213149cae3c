#pragma once

// The daily quests' reward commands: one quest's reward ("DailyQuests.GetReward" puts its chest
// into the bank, "DailyQuests.GetAndOpenReward" gives the opened chest's prize) and the whole
// set's reward ("DailyQuests.GetTotalCompletionReward", and
// "DailyQuests.GetAndOpenTotalCompletionReward", whose answer may also bring the next set). They
// change nothing before the answer. An answer the model cannot follow changes nothing, is logged
// and asks the next poll for the whole state.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"
#include "json/record.h"

namespace game {

class DailyQuestsWrapperReadonly;

// The checks of one quest's reward, in order: the quest active ("Couldn't find quest with id [ {0}
// ]."), its type's row at the player's rank with a reward ("Couldn't take reward: quest type
// doesn't have reward specified."; a type without a row there has none), the reward not taken
// ("Couldn't take reward: already taken."), the quest completed ("Couldn't take reward: quest is
// not completed."). LogicExceptions without a code.
void EnsureCanTakeDailyQuestReward(const DailyQuestsWrapperReadonly& quests, int32_t questId);
// The checks of the set's reward, in order: a quest active ("Couldn't give reward: there are no
// quests."), all completed ("Couldn't give reward: not all of the quests are completed."), the
// reward not taken ("Couldn't give reward: already taken."), the tier of the first quest's type
// with a reward ("Couldn't give reward: specified tier doesn't have it.").
void EnsureCanTakeDailyTotalCompletionReward(const DailyQuestsWrapperReadonly& quests);

struct GetDailyQuestRewardIn final {
  int32_t QuestId = 0;

  JSON_RECORD(GetDailyQuestRewardIn, JF(QuestId, "i"));
};

struct GetDailyQuestRewardOut final {
  std::shared_ptr<RewardChest> Chest;

  JSON_RECORD(GetDailyQuestRewardOut, JF(Chest, "c"));
};

struct GetAndOpenDailyQuestRewardOut final {
  std::shared_ptr<OpenedRewardChest> Chest;

  JSON_RECORD(GetAndOpenDailyQuestRewardOut, JF(Chest, "p"));
};

struct GetDailyTotalCompletionRewardOut final {
  std::shared_ptr<RewardChest> Chest;

  JSON_RECORD(GetDailyTotalCompletionRewardOut, JF(Chest, "c"));
};

struct GetAndOpenDailyTotalCompletionRewardOut final {
  std::shared_ptr<OpenedRewardChest> Chest;
  std::optional<std::vector<std::shared_ptr<OpenedRewardChest>>> AdditionalChests;
  std::optional<std::vector<std::shared_ptr<DailyQuest>>> NewQuests;
  std::shared_ptr<DailyQuestReward> NewReward;

  JSON_RECORD(GetAndOpenDailyTotalCompletionRewardOut, JF(Chest, "p"), JF(AdditionalChests, "a"),
              JF(NewQuests, "q"), JF(NewReward, "r"));
};

class GetDailyQuestRewardCmd final
    : public UserLogicCmd<GetDailyQuestRewardIn, GetDailyQuestRewardOut> {
 public:
  using In = GetDailyQuestRewardIn;
  using Out = GetDailyQuestRewardOut;

  explicit GetDailyQuestRewardCmd(int32_t questId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The reward marked taken and the chest waiting in the bank.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class GetAndOpenDailyQuestRewardCmd final
    : public UserLogicCmd<GetDailyQuestRewardIn, GetAndOpenDailyQuestRewardOut> {
 public:
  using In = GetDailyQuestRewardIn;
  using Out = GetAndOpenDailyQuestRewardOut;

  explicit GetAndOpenDailyQuestRewardCmd(int32_t questId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The chest's prize given to the bank and the reward marked taken.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class GetDailyTotalCompletionRewardCmd final
    : public UserLogicOutputCmd<GetDailyTotalCompletionRewardOut> {
 public:
  using Out = GetDailyTotalCompletionRewardOut;

  GetDailyTotalCompletionRewardCmd();

 protected:
  void Validate(const IGameplayModelReadonly& model) override;
  // The set's reward marked taken and the chest waiting in the bank.
  void Edit(IGameplayModel& model, const Out& output) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class GetAndOpenDailyTotalCompletionRewardCmd final
    : public UserLogicOutputCmd<GetAndOpenDailyTotalCompletionRewardOut> {
 public:
  using Out = GetAndOpenDailyTotalCompletionRewardOut;

  GetAndOpenDailyTotalCompletionRewardCmd();

 protected:
  void Validate(const IGameplayModelReadonly& model) override;
  // The prizes of the chest and the additional chests given to the bank in order; without new
  // quests every reward is marked taken, else the new set replaces the old one, the rank moves on,
  // the tier follows the hero's level (kept, with a warning, when none fits) and the new reward is
  // stored.
  void Edit(IGameplayModel& model, const Out& output) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
