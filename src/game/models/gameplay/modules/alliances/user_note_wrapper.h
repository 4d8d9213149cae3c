#pragma once

// The cache of other players' public records, by user id. Built with the gameplay model.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

class IUserNoteWrapperReadonly : public virtual INoteWrapperReadonly<int64_t, UserNote> {
 public:
  // The players whose camp is on the map (Active or ActiveMoving) at a cell inside the rectangle,
  // edges included; in the cache's order.
  virtual std::vector<std::shared_ptr<const UserNote>> GetByMapRect(const MapRect& rect) const = 0;
};

class IUserNoteWrapper : public virtual INoteWrapper<int64_t, UserNote>,
                         public virtual IUserNoteWrapperReadonly {};

class UserNoteWrapper final : public NoteWrapper<int64_t, UserNote>,
                              public virtual IUserNoteWrapper {
 public:
  explicit UserNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}

  std::vector<std::shared_ptr<const UserNote>> GetByMapRect(const MapRect& rect) const override;
};

}  // namespace game
