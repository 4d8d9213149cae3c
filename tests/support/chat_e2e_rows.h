#pragma once

// The chat window's lists and rows as the end-to-end tests find them in its room view.

#include <cstdint>
#include <string>

#include "game/view_models/modules/chat/chat_item_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/chat/chat_view_model.h"

namespace game::test {

// The room view's list of room `roomId`; null before it is filled.
inline ChatMessagesViewModel* ChatRoomList(ChatViewModel& chat, int64_t roomId) {
  for (const auto& [id, list] : chat.ChatMessages) {
    if (id == roomId) return list.get();
  }
  return nullptr;
}

// The last row showing a message of the sender named `name`; null when none does.
inline ChatItemViewModel* LastRowBy(ChatMessagesViewModel& list, const std::string& name) {
  ChatItemViewModel* found = nullptr;
  for (const auto& row : list.Messages) {
    if (row && row->Name.Value() == name) found = row.get();
  }
  return found;
}

// The first row showing `text`; null when none does.
inline ChatItemViewModel* RowWithText(ChatMessagesViewModel& list, const std::string& text) {
  for (const auto& row : list.Messages) {
    if (row && row->Text.Value() == text) return row.get();
  }
  return nullptr;
}

}  // namespace game::test
