#pragma once

// A chat room that can be joined, with its fill status.

#include <cstdint>

#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "json/record.h"

namespace game {

struct ChatRoomDescriptor final {
  int64_t Id = 0;
  ChatRoomType Type = ChatRoomType::Map;
  int64_t StatusRevision = 0;
  ChatRoomStatus Status = ChatRoomStatus::Empty;

  bool operator==(const ChatRoomDescriptor&) const = default;

  JSON_RECORD(ChatRoomDescriptor, JF(Id, "i"), JF(Type, "t"), JF(StatusRevision, "r"),
              JF(Status, "s"));
};

}  // namespace game
