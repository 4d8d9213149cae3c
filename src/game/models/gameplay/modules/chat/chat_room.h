#pragma once

// The session's cache of one chat room's recent messages, oldest first. Appending keeps the newest
// MessagesLimit; a room made from a list keeps the whole list until the next append.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"

namespace game {

class ChatRoom final {
 public:
  static constexpr std::size_t MessagesLimit = 50;

  ChatRoom(int64_t id, ChatRoomType type, std::vector<ChatMessage> messages = {})
      : _id(id), _type(type), _messages(messages.begin(), messages.end()) {
    if (!_messages.empty()) _lastMessage = _messages.back();
  }

  int64_t Id() const noexcept { return _id; }
  ChatRoomType Type() const noexcept { return _type; }
  const std::deque<ChatMessage>& Messages() const noexcept { return _messages; }
  std::deque<ChatMessage>& Messages() noexcept { return _messages; }
  // The message added last, kept by Clear; none for a room made without messages.
  const std::optional<ChatMessage>& LastMessage() const noexcept { return _lastMessage; }

  void AddMessages(const std::vector<ChatMessage>& messages) {
    for (const auto& message : messages) {
      _messages.push_back(message);
      _lastMessage = message;
    }
    while (_messages.size() > MessagesLimit) _messages.pop_front();
  }
  void Clear() { _messages.clear(); }

 private:
  int64_t _id;
  ChatRoomType _type;
  std::deque<ChatMessage> _messages;
  std::optional<ChatMessage> _lastMessage;
};

}  // namespace game
