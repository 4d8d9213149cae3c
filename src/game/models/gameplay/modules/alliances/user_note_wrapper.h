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
  // Raised whenever GetByMapRect may answer other notes or another order than before, other than
  // by a held note replaced with one at the same cell and of the same map state: a note added or
  // removed, a note moved to another cell or on or off the map, the notes cleared. While it
  // holds, a rectangle finds the same ids in the same order.
  virtual uint64_t PlacementRevision() const = 0;
};

class IUserNoteWrapper : public virtual INoteWrapper<int64_t, UserNote>,
                         public virtual IUserNoteWrapperReadonly {};

class UserNoteWrapper final : public NoteWrapper<int64_t, UserNote>,
                              public virtual IUserNoteWrapper {
 public:
  explicit UserNoteWrapper(IGameplayModel& model) : NoteWrapper(model) {}

  std::vector<std::shared_ptr<const UserNote>> GetByMapRect(const MapRect& rect) const override;
  uint64_t PlacementRevision() const override { return _placementRevision; }

 protected:
  void PostUpdate(const int64_t& id) override;
  void PostUpdate(const std::vector<std::shared_ptr<UserNote>>& notes) override;
  void PostRemove(const int64_t& id) override;
  void PostClear() override;

 private:
  // Files the held note of `id` under the region of its cell, or under none without a cell.
  void Reindex(int64_t id);
  void Unindex(int64_t id);
  // Records where the held note of `id` stands, raising the revision when that is new.
  void Place(int64_t id);

  // What a rectangle's query reads of a note: its cell and whether its camp is on the map.
  struct Placement {
    bool hasCell = false;
    int32_t x = 0;
    int32_t y = 0;
    bool onMap = false;
    bool operator==(const Placement&) const = default;
  };

  // The ids of the notes whose cell lies in a region, by region; the region of each indexed id.
  std::unordered_map<int64_t, std::vector<int64_t>> _byRegion;
  std::unordered_map<int64_t, int64_t> _regionOf;
  std::unordered_map<int64_t, Placement> _placementOf;
  uint64_t _placementRevision = 0;
};

}  // namespace game
