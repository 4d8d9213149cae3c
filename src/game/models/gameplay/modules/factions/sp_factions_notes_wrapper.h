#pragma once

// The faction notes the player collected, by note type, and the read of a note item: one missing
// note of its type drawn with the player's lock-step random generator.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISpFactionsNotesWrapperReadonly : public UserGameplayWrapper {
 public:
  // The collected notes part; null without the factions part or its notes.
  UserFactionsNotesData* Notes() const;
  // How many notes of the type are collected; 0 without an entry.
  int32_t CountOf(FactionNoteType type) const;
  // The collected indices of the type in the order collected; empty without an entry.
  std::vector<int32_t> AllOf(FactionNoteType type) const;

 protected:
  ISpFactionsNotesWrapperReadonly(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}
};

class SpFactionsNotesWrapper final : public ISpFactionsNotesWrapperReadonly {
 public:
  SpFactionsNotesWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : ISpFactionsNotesWrapperReadonly(model, std::move(gameData)) {}

  // Reads a note item of the item type whose note type is `type`: the type's static count is
  // looked up first (LogicException 0 "Couldn't find [ {0} ] note." changing nothing), the entry
  // of the type made when missing, and while a note is missing one number drawn (Next(0, missing))
  // picks it, it is appended and the read is tracked on every faction (NoteRead of the item type,
  // 1). With every note collected nothing is drawn or tracked. The undo takes the note and the
  // tracking back; the draw stays.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Read(InventoryItemTypeId typeId, FactionNoteType type);
};

}  // namespace game
