#pragma once

// The player's data part of the player's chat state (UserChatData, a part of UserGameData): the
// rooms the server put the player in and whether the player is a chat moderator.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserChatData final {
  std::optional<std::vector<RoomId>> AvailableRooms;
  bool IsModerator = false;

  // Takes the server's rooms when they differ from the held ones (queueing the chat model's
  // OnChanged), then the moderator flag.
  void Update(SpUserWrapper& user, UserChatData& other);
  int32_t CalcHash() const { return core::Hash::Of(AvailableRooms).With(IsModerator); }

  JSON_RECORD_DECL(UserChatData, JF(AvailableRooms, "n"), JF(IsModerator, "m"));
};

}  // namespace game
