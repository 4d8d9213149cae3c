#pragma once

// The window of a note's text popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/notes/notes_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class NoteContentPopup final : public core::Window<NoteContentPopupViewModel> {
 public:
  ENGINE_COMPONENT(NoteContentPopup, Component);
};

}  // namespace game
