#pragma once

// The window of the chat form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class ChatForm final : public core::Window<ChatFormViewModel> {
 public:
  ENGINE_COMPONENT(ChatForm, Component);
};

}  // namespace game
