#pragma once

// The key of a chat room: its id and its kind, equal when both are.

#include <cstdint>
#include <string>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "json/record.h"

namespace game {

struct RoomId final {
  int64_t Id = 0;
  ChatRoomType Type = ChatRoomType::Map;

  bool operator==(const RoomId&) const = default;
  int32_t CalcHash() const { return core::Hash::Of(Id).With(Type); }

  JSON_RECORD(RoomId, JF(Id, "i"), JF(Type, "t"));
};

// "{Id:5,Type:en_US}".
std::string ToString(const RoomId& room);

}  // namespace game
