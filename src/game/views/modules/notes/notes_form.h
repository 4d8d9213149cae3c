#pragma once

// The window of the faction notes form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/notes/notes_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class NotesForm final : public core::Window<NotesFormViewModel> {
 public:
  ENGINE_COMPONENT(NotesForm, Component);
};

}  // namespace game
