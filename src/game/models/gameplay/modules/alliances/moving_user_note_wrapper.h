#pragma once

// The cache of other players' journeys across the world map, by the travelling user's id. Built
// with the gameplay model.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

class IMovingUserNoteWrapperReadonly
    : public virtual INoteWrapperReadonly<int64_t, MovingUserNote> {
 public:
  // The journeys whose straight path from From to To has a point inside or on the rectangle; in
  // the cache's order. A journey without both ends crosses nothing.
  virtual std::vector<std::shared_ptr<const MovingUserNote>> GetByMapRect(
      const MapRect& rect) const = 0;
  // The journeys whose path touches one of the blocks, each once, by user id: the blocks in the
  // order given, the journeys in the cache's order. A block's rectangle runs from its corner cell
  // to blockSize cells further on both axes, sharing its far edges with the next blocks.
  virtual base::Dictionary<int64_t, std::shared_ptr<const MovingUserNote>> GetByBlockIds(
      const std::vector<int32_t>& blockIds, int32_t blockSize) const = 0;
};

class IMovingUserNoteWrapper : public virtual INoteWrapper<int64_t, MovingUserNote>,
                               public virtual IMovingUserNoteWrapperReadonly {};

class MovingUserNoteWrapper final : public NoteWrapper<int64_t, MovingUserNote>,
                                    public virtual IMovingUserNoteWrapper {
 public:
  explicit MovingUserNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}

  std::vector<std::shared_ptr<const MovingUserNote>> GetByMapRect(
      const MapRect& rect) const override;
  base::Dictionary<int64_t, std::shared_ptr<const MovingUserNote>> GetByBlockIds(
      const std::vector<int32_t>& blockIds, int32_t blockSize) const override;
};

}  // namespace game
