/*
 * Closes the adventure quests a quest giver offers, as far as the player holds them. RemoveQuests
 * filters the list and leaves each closing to Quest::Remove, then flattens the collected undo
 * states into one.
 */
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"

#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::QuestGiverType);

namespace game {

UndoStatePtr<IGameplayModel> QuestGiverType::Quest::Remove(SpUserWrapper& user) const {
  return user.AdventureQuests()->CloseWithType(TypeId);
}

UndoStatePtr<IGameplayModel> QuestGiverType::RemoveQuests(SpUserWrapper& user) const {
  if (!Quests) return nullptr;
  std::vector<UndoStatePtr<IGameplayModel>> undos;
  SpAdventureQuestsWrapper& quests = *user.AdventureQuests();
  for (const Quest& quest : *Quests) {
    const int32_t typeId = quest.TypeId;
    // Quest::Remove needs a held quest, so others are skipped: with types 4 and 7 offered and only
    // 7 held, one undo state is collected.
    if (!quests.Have([typeId](const AdventureQuest& held) { return held.TypeId == typeId; })) {
      continue;
    }
    undos.push_back(quest.Remove(user));
  }
  return UndoState::Flatten(undos);
}

}  // namespace game
