#pragma once

// The cache of other players' public records, by user id. Built with the gameplay model.

#include <cstdint>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"

namespace game {

class IUserNoteWrapperReadonly : public virtual INoteWrapperReadonly<int64_t, UserNote> {};

class IUserNoteWrapper : public virtual INoteWrapper<int64_t, UserNote>,
                         public virtual IUserNoteWrapperReadonly {};

class UserNoteWrapper final : public NoteWrapper<int64_t, UserNote>,
                              public virtual IUserNoteWrapper {
 public:
  explicit UserNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}
};

}  // namespace game
