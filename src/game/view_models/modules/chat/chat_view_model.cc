/*
 * Extends the base room view to three rooms at once. Refresh finds the rooms, the base refresh
 * turns them into lists through GetChatData, and then only the lists of the shown room's type are
 * enabled. Opening asks for the bans, and closing clears the typed text and saves the shown room.
 */
#include "game/view_models/modules/chat/chat_view_model.h"

#include <memory>
#include <string>

#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_save_current_room_id_cmd.h"

namespace game {

void ChatViewModel::Set(const ChatRoomType& type) {
  const ChatRoomType before = _currentRoomType;
  ChatRoomViewModel::Set(type);
  // Compared with the type saved above, since the base call has already overwritten
  // _currentRoomType.
  if (type == before) return;
  OnResetChanged.Push();
  Message.Set(std::string());
  if (Enabled()) MarkAsDirty();
}

void ChatViewModel::OnEnabled() {
  // Comes first, so that Enabling() below captures the number of this opening.
  ChatRoomViewModel::OnEnabled();
  auto cmd = std::make_shared<ChatGetBanInfoCmd>();
  cmd->IfOk([weak = WeakFrom(this), enabling = Enabling()] {
    auto self = weak.lock();
    // A ban learned now starts the countdown at the refresh.
    if (self && self->StillShown(enabling)) self->MarkAsDirty();
  });
  cmd->Execute();
}

void ChatViewModel::OnDisabled() {
  OnResetChanged.Push();
  Message.Set(std::string());
  std::make_shared<ChatSaveCurrentRoomIdCmd>(_currentRoom)->Execute();
}

void ChatViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The three rooms must be set before the base refresh, which calls GetChatData and would
  // otherwise list the rooms of the previous refresh.
  _globalRoom = FirstRoomOf(model, ChatRoomType::Map);
  _regionalRoom = FirstRegionalRoomOf(model);
  _allianceRoom = FirstRoomOf(model, ChatRoomType::Alliance);
  ChatRoomViewModel::Refresh(guard);
  for (const auto& [id, list] : ChatMessages) {
    list->IsEnabled.Set(_currentRoom.has_value() && list->RoomType == _currentRoom->Type);
  }
}

std::vector<ChatMessagesData> ChatViewModel::GetChatData() {
  std::vector<ChatMessagesData> data;
  // A kind of room the player lacks has no list.
  for (const auto& room : {_globalRoom, _regionalRoom, _allianceRoom}) {
    if (room)
      data.push_back(
          {.RoomId = room, .DisableByDefault = true, .OnMessageSelect = AddressAction()});
  }
  return data;
}

}  // namespace game
