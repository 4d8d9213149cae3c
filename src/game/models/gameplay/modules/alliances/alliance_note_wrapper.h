#pragma once

// The cache of alliances' public records, by alliance id. Built with the gameplay model.

#include <cstdint>
#include <memory>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"

namespace game {

class AllianceNoteWrapper final : public GameplayWrapper<IGameplayModel>, public AllianceNotes {
 public:
  explicit AllianceNoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}

  std::shared_ptr<const AllianceNote> Get(int64_t allianceId) const override {
    std::shared_ptr<const AllianceNote> note;
    _notes.TryGetValue(allianceId, note);
    return note;
  }

 private:
  base::Dictionary<int64_t, std::shared_ptr<const AllianceNote>> _notes;
};

}  // namespace game
