#pragma once

// The chat form's tabs, and the tab that shows a room type.

#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"

namespace game {

enum class ChatTab : int32_t { Map = 0, Regional = 1, Alliance = 2 };

// ArgumentException "Room type not supported {0}" for a type of no tab.
inline ChatTab GetChatTab(ChatRoomType type) {
  if (type == ChatRoomType::Map) return ChatTab::Map;
  if (type == ChatRoomType::Alliance) return ChatTab::Alliance;
  if (ChatRoomTypeExtension::IsRegional(type) && type >= ChatRoomType::ru_RU &&
      type <= ChatRoomType::th_TH) {
    return ChatTab::Regional;
  }
  throw base::ArgumentException("Room type not supported " + ToString(type));
}

}  // namespace game
