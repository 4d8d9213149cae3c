#pragma once

// The window of the chat room select popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/chat_room_select_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class ChatRoomSelectPopup final : public core::Window<ChatRoomSelectPopupViewModel> {
 public:
  ENGINE_COMPONENT(ChatRoomSelectPopup, Component);
};

}  // namespace game
