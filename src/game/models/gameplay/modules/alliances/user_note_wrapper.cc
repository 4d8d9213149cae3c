#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"

namespace game {

std::vector<std::shared_ptr<const UserNote>> UserNoteWrapper::GetByMapRect(
    const MapRect& rect) const {
  std::vector<std::shared_ptr<const UserNote>> found;
  for (const auto& [id, note] : Notes()) {
    if (note->MapState != MapStateId::Active && note->MapState != MapStateId::ActiveMoving) {
      continue;
    }
    const Vec2IntRef* cell = note->SectorPosition.get();
    if (cell && rect.IsInside(cell->X, cell->Y)) found.push_back(note);
  }
  return found;
}

}  // namespace game
