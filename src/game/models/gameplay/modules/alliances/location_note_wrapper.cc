/*
 * Answers rectangle queries by scanning the whole location cache, so the cost grows with the notes
 * held, not with the rectangle's size.
 */
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"

namespace game {

std::vector<std::shared_ptr<const LocationNote>> LocationNoteWrapper::GetByMapRect(
    const MapRect& rect) const {
  std::vector<std::shared_ptr<const LocationNote>> found;
  for (const auto& [id, note] : Notes()) {
    const Vec2IntRef* cell = note->Pos.get();
    if (cell && rect.IsInside(cell->X, cell->Y)) found.push_back(note);
  }
  return found;
}

}  // namespace game
