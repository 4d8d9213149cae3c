/*
 * Builds one row state per message of the room and hands them all to the collection setter, which
 * fills the rows. The unread count starts from the model's value at each Set and is lowered
 * between Sets by the rows' own read callback. Without a room, or when the model holds no messages
 * for it, the list becomes empty.
 */
#include "game/view_models/modules/chat/chat_messages_view_model.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"

namespace game {

base::DateTime ChatMessagesViewModel::LocalTime(base::DateTime utc) {
  if (!_localOffset) _localOffset = base::TimeSpan(base::LocalUtcOffset(utc.Ticks()));
  // With an offset of two hours, 10:00 UTC becomes 12:00, marked as local time.
  return base::DateTime(utc.Ticks() + _localOffset->Ticks(), base::DateTimeKind::Local);
}

void ChatMessagesViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                const ChatMessagesData& data) {
  RoomType = data.RoomId ? std::optional(data.RoomId->Type) : std::nullopt;
  const ChatWrapperReadonly& chat = guard.Model()->Chat();
  const std::deque<ChatMessage>* messages =
      data.RoomId ? chat.GetMessages(data.RoomId->Id) : nullptr;
  std::vector<ChatItemState> states;
  if (messages) {
    states.reserve(messages->size());
    // The rows belong to this list and keep the callback, so a strong pointer here would form a
    // cycle.
    auto weak = WeakFrom(this);
    const auto markAsRead = std::make_shared<const std::function<void()>>([weak] {
      if (auto self = weak.lock()) self->OnUnreadMessageCounterUpdate();
    });
    const auto onSelect =
        std::make_shared<const std::function<void(const std::string&)>>(data.OnMessageSelect);
    const bool allianceRoom = data.RoomId->Type == ChatRoomType::Alliance;
    for (const ChatMessage& message : *messages) {
      // The state points into the model's own deque, so it may be used only while the guard is
      // held; the rows read the message during Set.
      states.push_back({.Message = &message,
                        .RoomId = *data.RoomId,
                        .MessageTime = LocalTime(message.Time),
                        .IsAllianceRoom = allianceRoom,
                        .OnSelect = onSelect,
                        .OnMarkAsRead = markAsRead});
    }
  }
  core::CollectionSetterExtensions::Set(Messages, guard, states);
  // Replaces whatever the rows have counted down: a counter lowered from 3 to 1 takes the model's
  // number again.
  UnreadMessageCount.Set(data.RoomId ? chat.GetUnreadCount(data.RoomId->Id) : 0);
  IsEnabled.Set(!data.DisableByDefault);
}

void ChatMessagesViewModel::OnUnreadMessageCounterUpdate() {
  if (UnreadMessageCount.Value() > 0) UnreadMessageCount.Set(UnreadMessageCount.Value() - 1);
}

}  // namespace game
