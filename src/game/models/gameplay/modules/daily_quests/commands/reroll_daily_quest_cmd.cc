/*
 * Replaces one active daily quest with another through a server call. The check works on read-only
 * wrappers, PreEdit then charges the price and counts the reroll locally, and Edit swaps in the
 * quest that the answer names. PreEdit leaves its undo steps in _undo, and Undo replays them. Edit
 * touches neither price nor count, because PreEdit has already changed both.
 */
#include "game/models/gameplay/modules/daily_quests/commands/reroll_daily_quest_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RerollDailyQuestIn, ::game::RerollDailyQuestOut);

namespace game {

// The account comes as a pointer because null is accepted while the reroll is free. The first
// failed check throws, and nothing is changed on the way.
void EnsureCanRerollDailyQuest(const DailyQuestsWrapperReadonly& quests,
                               const ISpAccountWrapperReadonly* account, int32_t questId) {
  const std::shared_ptr<DailyQuest> quest = quests.GetQuest(questId);
  if (!quest) {
    throw core::LogicException("Couldn't find quest with id [ " + std::to_string(questId) + " ].");
  }
  const auto statics = quests.StaticSection();
  if (!statics) throw core::LogicException("The static data has no daily quests section.");
  const int32_t rerolls = quests.RerollsCount();
  if (rerolls == statics->MaxRerollsCount) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::DailyQuests_MaxRerollsCountIsReached),
        base::Format("Couldn't reroll quest: maximum rerolls count [ {0} ] is reached.",
                     statics->MaxRerollsCount));
  }
  if (quests.IsCompleted(*quest)) {
    throw core::LogicException("Couldn't reroll quest: it is completed.");
  }
  // This is the count before the present reroll: at 0 the account is not looked at, at 1 the
  // second reroll is being asked for and must be affordable.
  if (rerolls >= 1) {
    if (!account) throw base::InvalidOperationException("The player has no account.");
    account->EnsureHasEnough(statics->RerollPrice);
  }
}

RerollDailyQuestCmd::RerollDailyQuestCmd(int32_t questId) {
  _input.QuestId = questId;
  SetServerMethod("DailyQuests.RerollQuest");
}

void RerollDailyQuestCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const DailyQuestsWrapperReadonly* quests = model.User().DailyQuests();
  if (!quests) throw base::InvalidOperationException("The player has no daily quests.");
  EnsureCanRerollDailyQuest(*quests, model.User().Account(), input.QuestId);
}

void RerollDailyQuestCmd::PreEdit(IGameplayModel& model, const In& /*input*/) {
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  if (!quests) throw base::InvalidOperationException("The reroll was not validated.");
  UndoStatePtr<IGameplayModel> undo;
  // The price has to be settled before the count goes up. Read after the increment, a count of 0
  // would already be 1 and the free reroll would be charged.
  if (quests->RerollsCount() >= 1) {
    SpAccountWrapper* account = model.User().Account();
    if (!account) throw base::InvalidOperationException("The player has no account.");
    const auto statics = quests->StaticSection();
    if (!statics) throw core::LogicException("The static data has no daily quests section.");
    UndoState::SaveTo(account->Subtract(statics->RerollPrice), undo);
  }
  if (UserDailyQuestData* data = quests->Data()) {
    data->RerollsCount = ChallengeProgress::AddSaturated(data->RerollsCount, 1);
    // The undo step subtracts one instead of restoring a saved value, so other changes to the
    // count survive: 1 becomes 2 here, and if it has since become 5, the undo leaves 4. The weak
    // pointer makes the step do nothing once the record is gone.
    UndoState::SaveTo(
        UndoState::Gameplay(
            [held = std::weak_ptr<UserDailyQuestData>(quests->GameData()->DailyQuestData)] {
              if (const auto data = held.lock()) {
                data->RerollsCount = ChallengeProgress::AddSaturated(data->RerollsCount, -1);
              }
            }),
        undo);
  }
  // Assigned only after both steps have gone through, so an exception above leaves _undo as it
  // was.
  _undo = std::move(undo);
}

void RerollDailyQuestCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  DailyQuestsWrapper* quests = model.User().DailyQuests();
  // Each lookup is guarded by the one before, so a missing wrapper or section ends as a null type.
  // The first branch catches that, which is why the later ones use quests and type unchecked.
  const auto statics = quests ? quests->StaticSection() : nullptr;
  const auto type = statics ? statics->FindQuestType(output.NewQuestTypeId) : nullptr;
  const std::shared_ptr<DailyQuest> old = quests ? quests->GetQuest(input.QuestId) : nullptr;
  std::string reason;
  if (!type) {
    reason = "unknown quest type " + std::to_string(output.NewQuestTypeId);
  } else if (!type->Rank(quests->Rank())) {
    reason = base::Format("quest type {0} has no {1} rank", type->Id, ToString(quests->Rank()));
  } else if (!old) {
    reason = "the rerolled quest is gone";
  }
  // All refusals are gathered before the first change, so a skipped answer leaves the quest list
  // whole.
  if (!reason.empty()) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "DailyQuests.RerollQuest", reason,
                                 json::ToJsonStr(output));
    return;
  }
  // The index must be read while the old quest is still in the list; the new one is then added at
  // the same index.
  const int32_t at = quests->IndexOf(*old);
  std::shared_ptr<DailyQuest> fresh = type->AsNewQuest(quests->Rank());
  // AsNewQuest leaves Id at 0, and Id is the key within the active quests, so it is set before
  // Add.
  fresh->Id = output.NewQuestId;
  (void)quests->Remove(old);
  (void)quests->Add(std::move(fresh), at);
}

void RerollDailyQuestCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The exchange empties _undo before the replay, so a second call finds null and does not give
  // the price back twice.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
