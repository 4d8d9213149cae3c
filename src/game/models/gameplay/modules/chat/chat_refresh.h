#pragma once

// The chat's part of the long poll: what the client knows of the chat session and the rooms it
// polls, and the server's answer with the rooms' new messages and the joinable rooms.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "json/record.h"

namespace game {

// One room's new messages, oldest first.
struct ChatRoomUpdate final {
  int64_t Id = 0;
  ChatRoomType Type = ChatRoomType::Map;
  std::vector<ChatMessage> Messages;

  JSON_RECORD_DECL(ChatRoomUpdate, JF(Id, "r"), JF(Type, "t"), JF(Messages, "m"));
};

// The request's chat member: the session and revisions last received, and the rooms to poll.
struct ChatRefreshInput final {
  int64_t SessionId = 0;
  int64_t KnownMessageId = 0;
  int64_t KnownRoomsStatusRevision = 0;
  std::vector<RoomId> RoomIds;

  JSON_RECORD_DECL(ChatRefreshInput, JF(SessionId, "s"), JF(KnownMessageId, "i"),
                   JF(KnownRoomsStatusRevision, "t"), JF(RoomIds, "r"));
};

// The reply's chat member. Absent lists bring nothing; a present descriptor list, even an empty
// one, is news of the joinable rooms.
struct ChatRefreshOutput final {
  int64_t SessionId = 0;
  int64_t KnownMessageId = 0;
  int64_t KnownRoomsStatusRevision = 0;
  std::optional<std::vector<ChatRoomUpdate>> RoomUpdates;
  std::optional<std::vector<ChatRoomDescriptor>> RoomDescriptors;

  JSON_RECORD_DECL(ChatRefreshOutput, JF(SessionId, "s"), JF(KnownMessageId, "i"),
                   JF(KnownRoomsStatusRevision, "t"), JF(RoomUpdates, "r"),
                   JF(RoomDescriptors, "d"));
};

}  // namespace game
