#pragma once

// The cache of locations' public records, by location id. Built with the gameplay model.

#include <cstdint>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"

namespace game {

class ILocationNoteWrapperReadonly : public virtual INoteWrapperReadonly<int64_t, LocationNote> {};

class ILocationNoteWrapper : public virtual INoteWrapper<int64_t, LocationNote>,
                             public virtual ILocationNoteWrapperReadonly {};

class LocationNoteWrapper final : public NoteWrapper<int64_t, LocationNote>,
                                  public virtual ILocationNoteWrapper {
 public:
  explicit LocationNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}
};

}  // namespace game
