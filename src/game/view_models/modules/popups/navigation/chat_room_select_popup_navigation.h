#pragma once

// The list of chat rooms of one kind: the popup "ChatRoomSelectPopup" on the Popups layer, made
// with the room the player is in.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

class ChatRoomSelectPopupNavigation final
    : public core::PopupNavigation<ChatRoomSelectPopupNavigation> {
 public:
  explicit ChatRoomSelectPopupNavigation(::game::RoomId roomId)
      : PopupNavigation("ChatRoomSelectPopup", core::LayerId::Popups), RoomId(roomId) {}

  ::game::RoomId RoomId;
};

}  // namespace game
