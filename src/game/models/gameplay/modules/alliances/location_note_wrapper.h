#pragma once

// The cache of locations' public records, by location id. Built with the gameplay model.

#include <cstdint>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"

namespace game {

class LocationNoteWrapper final : public NoteWrapper<int64_t, LocationNote> {
 public:
  explicit LocationNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}
};

}  // namespace game
