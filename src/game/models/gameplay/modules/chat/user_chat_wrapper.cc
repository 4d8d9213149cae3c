/*
 * Reads and edits the room list inside the player's shared game data, where both the chat part and
 * its list may be absent. The readers treat absence as no rooms and no moderator rights. Among the
 * editors only AddRoom creates what is missing.
 */
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"

#include <algorithm>

#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

UserChatData* UserChatWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->ChatData.get() : nullptr;
}

const std::optional<std::vector<RoomId>>* UserChatWrapperReadonly::Rooms() const {
  const UserChatData* data = Data();
  // Points into the shared record, not at a copy; an empty list still gives a non-null pointer.
  return data && data->AvailableRooms ? &data->AvailableRooms : nullptr;
}

bool UserChatWrapperReadonly::IsModerator() const {
  const UserChatData* data = Data();
  return data && data->IsModerator;
}

bool UserChatWrapperReadonly::Changed(const std::optional<std::vector<RoomId>>& first,
                                      const std::optional<std::vector<RoomId>>& second) {
  if (!first && !second) return false;
  if (!first || !second) return true;
  if (first->size() != second->size()) return true;
  const auto missingFrom = [](const std::vector<RoomId>& rooms, const std::vector<RoomId>& other) {
    return std::any_of(rooms.begin(), rooms.end(), [&](const RoomId& room) {
      return std::find(other.begin(), other.end(), room) == other.end();
    });
  };
  // Order is ignored, and both directions are needed: [A, A] against [A, B] misses nothing one way
  // but misses B the other way.
  return missingFrom(*first, *second) || missingFrom(*second, *first);
}

void UserChatWrapper::AddRoom(const RoomId& roomId) {
  const auto& data = GameData();
  if (!data) return;
  // Data() would give null for a missing record and a missing chat part alike, and only the latter
  // can be made here.
  if (!data->ChatData) data->ChatData = std::make_shared<UserChatData>();
  auto& rooms = data->ChatData->AvailableRooms;
  if (!rooms) rooms.emplace();
  rooms->push_back(roomId);
  Model().Chat().OnChanged.Enqueue();
}

void UserChatWrapper::RemoveRoom(const RoomId& roomId) {
  UserChatData* data = Data();
  if (data && data->AvailableRooms) {
    auto& rooms = *data->AvailableRooms;
    if (auto found = std::find(rooms.begin(), rooms.end(), roomId); found != rooms.end()) {
      rooms.erase(found);
    }
  }
  // Queued even when no room was removed, while UpdateRooms stays silent without a difference.
  Model().Chat().OnChanged.Enqueue();
}

void UserChatWrapper::UpdateRooms(const std::optional<std::vector<RoomId>>& rooms) {
  UserChatData* data = Data();
  if (!data) return;
  if (!Changed(data->AvailableRooms, rooms)) return;
  data->AvailableRooms = rooms;
  Model().Chat().OnChanged.Enqueue();
}

}  // namespace game
