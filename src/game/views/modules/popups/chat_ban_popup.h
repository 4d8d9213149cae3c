#pragma once

// The window of the chat ban popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/chat_ban_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class ChatBanPopup final : public core::Window<ChatBanPopupViewModel> {
 public:
  ENGINE_COMPONENT(ChatBanPopup, Component);
};

}  // namespace game
