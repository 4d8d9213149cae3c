/*
 * Registers the faction notes form and the popup that shows one note's text, both as windows.
 */
#include "game/views/modules/notes/notes_components.h"

#include "game/views/modules/notes/note_content_popup.h"
#include "game/views/modules/notes/notes_form.h"

namespace game {

void RegisterNotesComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<NotesForm>();
  registry.Register<NoteContentPopup>();
}

}  // namespace game
