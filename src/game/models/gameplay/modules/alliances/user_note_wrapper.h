#pragma once

// The cache of other players' public records, by user id. Built with the gameplay model.

#include <cstdint>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"

namespace game {

class UserNoteWrapper final : public NoteWrapper<int64_t, UserNote> {
 public:
  explicit UserNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}
};

}  // namespace game
