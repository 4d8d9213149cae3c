#pragma once

// The cache of alliances' public records, by alliance id. Built with the gameplay model.

#include <cstdint>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"

namespace game {

class IAllianceNoteWrapperReadonly : public virtual INoteWrapperReadonly<int64_t, AllianceNote> {};

class IAllianceNoteWrapper : public virtual INoteWrapper<int64_t, AllianceNote>,
                             public virtual IAllianceNoteWrapperReadonly {};

class AllianceNoteWrapper final : public NoteWrapper<int64_t, AllianceNote>,
                                  public virtual IAllianceNoteWrapper {
 public:
  explicit AllianceNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}
};

}  // namespace game
