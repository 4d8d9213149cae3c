/*
 * Closes an adventure quest when its time comes; the undo state of the close is dropped, as a
 * timed close is not taken back.
 */
#include "game/models/gameplay/modules/adventure_quests/events/n_event_adventure_quest_close.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

std::string NEventAdventureQuestClose::ToJson() const {
  // Doubled braces stand for literal ones: quest 7 gives {"QuestId":7}.
  return base::Format(R"({{"QuestId":{0}}})", _questId);
}

void NEventAdventureQuestClose::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The player's model has no adventure quests.");
  (void)quests->CloseOnTime(quests->Required(_questId));
  // CloseOnTime leaves this notification to its caller.
  quests->OnChanged.Enqueue();
}

}  // namespace game
