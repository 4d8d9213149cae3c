/*
 * Turns the two chat enums and a room id into text; a room's text nests its type's name, as in
 * {Id:7,Type:en_US}.
 */
#include "game/models/gameplay/modules/chat/chat_room_type.h"

#include "game/models/common/enum_member_name.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

std::string ToString(ChatRoomType value) { return EnumMemberName(value); }

std::string ToString(ChatRoomStatus value) { return EnumMemberName(value); }

std::string ToString(const RoomId& room) {
  return "{Id:" + std::to_string(room.Id) + ",Type:" + ToString(room.Type) + "}";
}

}  // namespace game
