/*
 * Keeps two indexes beside the note cache: one files ids by map region to speed up rectangle
 * queries, the other remembers each note's placement to decide when the revision rises. The Post
 * hooks maintain both and read the notes back from the cache, so they must run after it has
 * changed. Queries use the regions only to find candidates, then test each note itself.
 */
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace game {
namespace {

constexpr int32_t kNoteRegionShift = 4;  // regions of 16 by 16 cells

// Packs x into the high half and y into the low half. Narrowing y to 32 bits stops a negative one
// from overwriting x: region (1, -1) becomes 0x00000001FFFFFFFF.
int64_t NoteRegionKey(int64_t regionX, int64_t regionY) {
  return static_cast<int64_t>(static_cast<uint64_t>(regionX) << 32 |
                              static_cast<uint32_t>(regionY));
}

// The region of a cell: floor division, so the cells left of and above 0 have regions of their
// own.
int64_t NoteRegionOf(const Vec2IntRef& cell) {
  // Cells 0 to 15 give region 0, 16 gives 1 and -1 gives -1.
  return NoteRegionKey(cell.X >> kNoteRegionShift, cell.Y >> kNoteRegionShift);
}

bool CampOnMap(const UserNote& note) {
  return note.MapState == MapStateId::Active || note.MapState == MapStateId::ActiveMoving;
}

bool CampOnMapIn(const UserNote& note, const MapRect& rect) {
  if (!CampOnMap(note)) return false;
  const Vec2IntRef* cell = note.SectorPosition.get();
  return cell && rect.IsInside(cell->X, cell->Y);
}

}  // namespace

std::vector<std::shared_ptr<const UserNote>> UserNoteWrapper::GetByMapRect(
    const MapRect& rect) const {
  std::vector<std::shared_ptr<const UserNote>> found;
  // An inverted rectangle finds nothing; past this point both region spans are at least 1.
  if (rect.X1 > rect.X2 || rect.Y1 > rect.Y2) return found;
  const int64_t regionX1 = rect.X1 >> kNoteRegionShift;
  const int64_t regionX2 = rect.X2 >> kNoteRegionShift;
  const int64_t regionY1 = rect.Y1 >> kNoteRegionShift;
  const int64_t regionY2 = rect.Y2 >> kNoteRegionShift;
  // For x from 10 to 20 and y from 0 to 15, this is 2 * 1 = 2 regions.
  const int64_t regions = (regionX2 - regionX1 + 1) * (regionY2 - regionY1 + 1);
  if (regions > static_cast<int64_t>(_byRegion.size())) {
    // Wider than the regions held: one pass over the notes is shorter.
    for (const auto& [id, note] : Notes()) {
      // This pass already follows the cache's order, so it needs no sort.
      if (CampOnMapIn(*note, rect)) found.push_back(note);
    }
    return found;
  }
  // The held entries in the cache's order: the cache keeps its entries in one array that it
  // enumerates in order, so their addresses sort as its enumeration does.
  using Entry = std::pair<const void*, std::shared_ptr<const UserNote>>;
  std::vector<Entry> entries;
  for (int64_t x = regionX1; x <= regionX2; ++x) {
    for (int64_t y = regionY1; y <= regionY2; ++y) {
      const auto region = _byRegion.find(NoteRegionKey(x, y));
      if (region == _byRegion.end()) continue;
      for (const int64_t id : region->second) {
        const auto held = Notes().find(id);
        // A region can reach past the rectangle and also files camps that are off the map, so each
        // candidate is tested in full.
        if (held != Notes().end() && CampOnMapIn(*held->second, rect)) {
          entries.emplace_back(&*held, held->second);
        }
      }
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // std::less gives a total order over pointers, which plain `<` does not promise for unrelated
    // ones.
    return std::less<const void*>()(a.first, b.first);
  });
  found.reserve(entries.size());
  for (auto& entry : entries) found.push_back(std::move(entry.second));
  return found;
}

void UserNoteWrapper::PostUpdate(const int64_t& id) {
  Reindex(id);
  Place(id);
}

void UserNoteWrapper::PostUpdate(const std::vector<std::shared_ptr<UserNote>>& notes) {
  for (const auto& note : notes) {
    if (!note) continue;
    Reindex(note->Id);
    Place(note->Id);
  }
}

void UserNoteWrapper::PostRemove(const int64_t& id) {
  Unindex(id);
  _placementOf.erase(id);
  // Raised even if the id was never placed; an extra rise costs readers only a repeated query.
  ++_placementRevision;
}

void UserNoteWrapper::PostClear() {
  _byRegion.clear();
  _regionOf.clear();
  _placementOf.clear();
  ++_placementRevision;
}

void UserNoteWrapper::Place(int64_t id) {
  const std::shared_ptr<const UserNote> note = Get(id);
  Placement placement;
  if (note) {
    placement.onMap = CampOnMap(*note);
    if (const Vec2IntRef* cell = note->SectorPosition.get()) {
      placement.hasCell = true;
      placement.x = cell->X;
      placement.y = cell->Y;
    }
  }
  const auto [placed, added] = _placementOf.try_emplace(id, placement);
  // A note that changed only in, say, Level stops here and leaves the revision alone.
  if (!added && placed->second == placement) return;
  placed->second = placement;
  ++_placementRevision;
}

void UserNoteWrapper::Reindex(int64_t id) {
  const std::shared_ptr<const UserNote> note = Get(id);
  const Vec2IntRef* cell = note ? note->SectorPosition.get() : nullptr;
  // The map state isn't looked at, so a camp going on or off the map keeps its region.
  if (!cell) {
    Unindex(id);
    return;
  }
  const int64_t region = NoteRegionOf(*cell);
  const auto [filed, added] = _regionOf.try_emplace(id, region);
  if (!added) {
    // A move within one region, such as x from 17 to 30, needs no refiling.
    if (filed->second == region) return;
    // Erases the entry `filed` points to, so the new region is emplaced afresh instead of assigned
    // through it.
    Unindex(id);
    _regionOf.emplace(id, region);
  }
  _byRegion[region].push_back(id);
}

void UserNoteWrapper::Unindex(int64_t id) {
  const auto filed = _regionOf.find(id);
  if (filed == _regionOf.end()) return;
  const auto region = _byRegion.find(filed->second);
  // The region is looked up first because erasing invalidates `filed`.
  _regionOf.erase(filed);
  if (region == _byRegion.end()) return;
  auto& ids = region->second;
  const auto at = std::find(ids.begin(), ids.end(), id);
  if (at != ids.end()) {
    *at = ids.back();
    // Filling the gap with the last id reorders the region, which is harmless as queries sort
    // their results.
    ids.pop_back();
  }
  // Dropping empty regions keeps the map's size a true count of occupied ones, which GetByMapRect
  // compares against.
  if (ids.empty()) _byRegion.erase(region);
}

}  // namespace game
