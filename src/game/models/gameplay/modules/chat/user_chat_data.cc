/*
 * Merges a newer chat part into the held one, moving the room list out of it when the rooms
 * differ.
 */
#include "game/models/gameplay/modules/chat/user_chat_data.h"

#include <utility>

#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserChatData);

namespace game {

void UserChatData::Update(SpUserWrapper& user, UserChatData& other) {
  if (UserChatWrapperReadonly::Changed(AvailableRooms, other.AvailableRooms)) {
    AvailableRooms = std::move(other.AvailableRooms);
    if (const UserChatWrapperReadonly* chat = user.Chat()) chat->Model().Chat().OnChanged.Enqueue();
  }
  // Taken outside the room check, so a change of the flag alone queues no event.
  IsModerator = other.IsModerator;
}

}  // namespace game
