#pragma once

// The message list of one chat room: a row per message the chat model holds for the room, oldest
// first, and the room's unread count, lowered as rows are read. Main thread.

#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/modules/chat/chat_item_view_model.h"

namespace game {

struct ChatMessagesData {
  std::optional<::game::RoomId> RoomId;
  bool DisableByDefault = false;
  // The room view's addressing action, with the sender's name.
  std::function<void(const std::string&)> OnMessageSelect;
};

class ChatMessagesViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           ChatMessagesData> {
 public:
  core::Collection<ChatItemViewModel> Messages;
  core::IntProperty UnreadMessageCount;
  core::BoolProperty IsEnabled;

  VIEW_MODEL(ChatMessagesViewModel, core::RootSimpleViewModel, VM_FIELD(Messages),
             VM_FIELD(UnreadMessageCount), VM_FIELD(IsEnabled))

  // The type of the list's room; none without a room.
  std::optional<ChatRoomType> RoomType;

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const ChatMessagesData& data) override;

  // One message read: the counter drops by one, never below 0.
  void OnUnreadMessageCounterUpdate();

 private:
  // The message's UTC time shifted by the zone's offset, taken at the first message and kept.
  base::DateTime LocalTime(base::DateTime utc);

  std::optional<base::TimeSpan> _localOffset;
};

}  // namespace game
