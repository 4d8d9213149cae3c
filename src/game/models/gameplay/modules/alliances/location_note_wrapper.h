#pragma once

// The cache of locations' public records, by location id. Built with the gameplay model.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

class ILocationNoteWrapperReadonly : public virtual INoteWrapperReadonly<int64_t, LocationNote> {
 public:
  // The locations at a cell inside the rectangle, edges included; in the cache's order.
  virtual std::vector<std::shared_ptr<const LocationNote>> GetByMapRect(
      const MapRect& rect) const = 0;
};

class ILocationNoteWrapper : public virtual INoteWrapper<int64_t, LocationNote>,
                             public virtual ILocationNoteWrapperReadonly {};

class LocationNoteWrapper final : public NoteWrapper<int64_t, LocationNote>,
                                  public virtual ILocationNoteWrapper {
 public:
  explicit LocationNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}

  std::vector<std::shared_ptr<const LocationNote>> GetByMapRect(const MapRect& rect) const override;
};

}  // namespace game
