#pragma once

// The player's own chat state in the player's data: the rooms the player is in and the moderator
// flag (the rooms' messages are ChatWrapper's). Its changes queue the chat model's OnChanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

struct UserChatData;

class UserChatWrapperReadonly : public UserGameplayWrapper {
 public:
  // None when the player's data has no chat part or no room list.
  const std::optional<std::vector<RoomId>>* Rooms() const;
  // False without a chat part.
  bool IsModerator() const;

  // Whether two room lists differ: one missing, other counts, or a room of one not in the other.
  static bool Changed(const std::optional<std::vector<RoomId>>& first,
                      const std::optional<std::vector<RoomId>>& second);

 protected:
  UserChatWrapperReadonly(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  UserChatData* Data() const;
};

class UserChatWrapper final : public UserChatWrapperReadonly {
 public:
  UserChatWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserChatWrapperReadonly(model, userId, std::move(gameData)) {}

  // Appends the room (making the chat part and its list when absent).
  void AddRoom(const RoomId& roomId);
  // Removes the first equal room.
  void RemoveRoom(const RoomId& roomId);
  // Takes the server's list when it differs from the held one.
  void UpdateRooms(const std::optional<std::vector<RoomId>>& rooms);
};

}  // namespace game
