#pragma once

// "DailyQuests.RerollQuest": an active quest that is not completed is replaced by one of another
// type, while the rerolls last; the first reroll is free, each later one costs the static price.
// The price and the rerolls count change before the answer and come back on a rejection.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class DailyQuestsWrapperReadonly;
class ISpAccountWrapperReadonly;

// The checks in order: the quest active ("Couldn't find quest with id [ {0} ]."), the rerolls
// count not equal to the maximum (code 601, "Couldn't reroll quest: maximum rerolls count [ {0} ]
// is reached."), the quest not completed ("Couldn't reroll quest: it is completed."), and from the
// second reroll on the account holding the price (the account's check).
void EnsureCanRerollDailyQuest(const DailyQuestsWrapperReadonly& quests,
                               const ISpAccountWrapperReadonly* account, int32_t questId);

struct RerollDailyQuestIn final {
  int32_t QuestId = 0;

  JSON_RECORD(RerollDailyQuestIn, JF(QuestId, "i"));
};

struct RerollDailyQuestOut final {
  int32_t NewQuestTypeId = 0;
  int32_t NewQuestId = 0;

  JSON_RECORD(RerollDailyQuestOut, JF(NewQuestTypeId, "i"), JF(NewQuestId, "q"));
};

class RerollDailyQuestCmd final : public UserLogicCmd<RerollDailyQuestIn, RerollDailyQuestOut> {
 public:
  using In = RerollDailyQuestIn;
  using Out = RerollDailyQuestOut;

  explicit RerollDailyQuestCmd(int32_t questId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The price taken from the second reroll on, and the rerolls counted; the undo state is kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // A fresh quest of the answer's type at the player's rank, with the answer's id, in the old
  // quest's place. A type the static data lacks (or without a row at the rank), or an old quest
  // already gone, changes nothing and asks for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Replays the kept undo state: the price and the count come back.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
