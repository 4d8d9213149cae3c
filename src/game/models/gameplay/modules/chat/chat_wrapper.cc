#include "game/models/gameplay/modules/chat/chat_wrapper.h"

#include <algorithm>

#include "core/app/services.h"
#include "game/models/common/profanity/profanity_filter_service.h"

namespace game {

const std::deque<ChatMessage>* ChatWrapperReadonly::GetMessages(int64_t roomId) const {
  auto found = _rooms.find(roomId);
  return found == _rooms.end() ? nullptr : &found->second.Messages();
}

std::vector<ChatRoomDescriptor> ChatWrapperReadonly::GetDescriptors(ChatRoomType type) const {
  std::vector<ChatRoomDescriptor> descriptors;
  for (const auto& [id, descriptor] : _descriptors) {
    if (descriptor.Type == type) descriptors.push_back(descriptor);
  }
  return descriptors;
}

void ChatWrapper::AddRoom(const RoomId& roomId, const std::vector<ChatMessage>& messages) {
  const auto filter = core::PullRequired<IProfanityFilterService>().Get();
  std::vector<ChatMessage> joined = messages;
  for (auto& message : joined) {
    message.IsRead = true;
    message.Text = filter->Censor(message.Text, u'*', 0);
  }
  _rooms.Set(roomId.Id, ChatRoom(roomId.Id, roomId.Type, std::move(joined)));
  OnChanged.Enqueue();
}

void ChatWrapper::RemoveRoom(int64_t roomId) {
  if (_rooms.Remove(roomId)) OnChanged.Enqueue();
}

void ChatWrapper::UpdateDescriptors(const std::vector<ChatRoomDescriptor>& descriptors) {
  for (const auto& descriptor : descriptors) _descriptors.Set(descriptor.Id, descriptor);
  OnDescriptorsChanged.Enqueue();
}

bool ChatWrapper::RemoveDescriptor(int64_t roomId) {
  if (!_descriptors.Remove(roomId)) return false;
  OnDescriptorsChanged.Enqueue();
  return true;
}

void ChatWrapper::AddChangingRoomId(const RoomId& roomId) {
  if (std::find(_changingRoomIds.begin(), _changingRoomIds.end(), roomId) ==
      _changingRoomIds.end()) {
    _changingRoomIds.push_back(roomId);
  }
}

void ChatWrapper::RemoveChangingRoom(const RoomId& roomId) { std::erase(_changingRoomIds, roomId); }

}  // namespace game
