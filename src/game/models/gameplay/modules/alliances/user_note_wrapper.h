#pragma once

// The cache of other players' public records, by user id. Built with the gameplay model. The
// camps are also indexed by map region (squares of 16 by 16 cells), so a rectangle's query reads
// the notes of the regions it overlaps rather than every note held.

#include <cstdint>
#include <memory>
#include <unordered_map>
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

 protected:
  void PostUpdate(const int64_t& id) override;
  void PostUpdate(const std::vector<std::shared_ptr<UserNote>>& notes) override;
  void PostRemove(const int64_t& id) override;
  void PostClear() override;

 private:
  // Files the held note of `id` under the region of its cell, or under none without a cell.
  void Reindex(int64_t id);
  void Unindex(int64_t id);

  // The ids of the notes whose cell lies in a region, by region; the region of each indexed id.
  std::unordered_map<int64_t, std::vector<int64_t>> _byRegion;
  std::unordered_map<int64_t, int64_t> _regionOf;
};

}  // namespace game
