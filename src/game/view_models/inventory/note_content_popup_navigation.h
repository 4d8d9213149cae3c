#pragma once

// Shows one faction note: the popup "NoteContentPopup" on the Popups layer, for the note's kind
// and its id within that kind.

#include <cstdint>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"

namespace game {

class NoteContentPopupNavigation final : public core::PopupNavigation<NoteContentPopupNavigation> {
 public:
  NoteContentPopupNavigation(FactionNoteType type, int32_t id)
      : PopupNavigation("NoteContentPopup"), Type(type), Id(id) {}

  FactionNoteType Type;
  int32_t Id;
};

}  // namespace game
