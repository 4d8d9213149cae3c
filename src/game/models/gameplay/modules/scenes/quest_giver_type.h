#pragma once

// The quest-giver part of a scene object type's row: the adventure quests the object offers.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct QuestGiverType final {
  struct Quest final {
    int32_t TypeId = 0;  // an adventure quest type

    // Closes the player's adventure quest of this type; the player must have one.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(SpUserWrapper& user) const;

    JSON_RECORD(Quest, JF(TypeId, "i"));
  };

  std::optional<std::vector<Quest>> Quests;

  // Closes, in list order, the player's adventure quests of the types this giver offers; each
  // entry is tested after the earlier entries' quests were closed. One undo state for all of
  // them; null without a quest list.
  [[nodiscard]] UndoStatePtr<IGameplayModel> RemoveQuests(SpUserWrapper& user) const;

  JSON_RECORD_DECL(QuestGiverType, JF(Quests, "q"));
};

}  // namespace game
