#pragma once

// The cache of alliances' public records, by alliance id. Built with the gameplay model.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"

namespace game {

class AllianceNoteWrapper final : public NoteWrapper<int64_t, AllianceNote>, public AllianceNotes {
 public:
  explicit AllianceNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}

  std::shared_ptr<const AllianceNote> Get(int64_t allianceId) const override {
    return NoteWrapper::Get(allianceId);
  }
};

}  // namespace game
