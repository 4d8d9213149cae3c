#pragma once

// The chat rooms of the composite model for the running session: the recent messages of the rooms
// the player is in, the rooms that can be joined (descriptors), the rooms being joined and the room
// the chat window showed last. Read-only through ChatWrapperReadonly, under the model's read guard;
// written through ChatWrapper, under its edit guard. Built with the gameplay model. The maps are
// keyed by the numeric room id alone.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

class ChatWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // Messages or rooms changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"ChatWrapper.OnChanged"};
  // The joinable rooms or the current room changed.
  mutable core::Event<IGameplayModelReadonly> OnDescriptorsChanged{
      "ChatWrapper.OnDescriptorsChanged"};

  // The room's messages, oldest first; none when the room is not cached.
  const std::deque<ChatMessage>* GetMessages(int64_t roomId) const;
  // The descriptors of that kind of room, in the order they were first stored.
  std::vector<ChatRoomDescriptor> GetDescriptors(ChatRoomType type) const;
  const std::optional<RoomId>& GetCurrentRoomId() const noexcept { return _currentRoomId; }
  // The rooms a room change is joining, which the long poll asks for too.
  const std::vector<RoomId>& ChangingRoomIds() const noexcept { return _changingRoomIds; }

 protected:
  explicit ChatWrapperReadonly(IGameplayModel& model) : GameplayWrapper(model) {}

  base::Dictionary<int64_t, ChatRoom> _rooms;
  base::Dictionary<int64_t, ChatRoomDescriptor> _descriptors;
  std::vector<RoomId> _changingRoomIds;
  std::optional<RoomId> _currentRoomId;
};

class ChatWrapper final : public ChatWrapperReadonly {
 public:
  explicit ChatWrapper(IGameplayModel& model) : ChatWrapperReadonly(model) {}

  // The room's first messages, each marked read and censored ("*" for each letter of a profane
  // word), become its cache, replacing one the long poll made meanwhile; queues OnChanged.
  // Pulls the profanity filter service at the call (required).
  void AddRoom(const RoomId& roomId, const std::vector<ChatMessage>& messages);
  // Queues OnChanged only when a room was removed.
  void RemoveRoom(int64_t roomId);
  // Stores each descriptor under its id, replacing an older one, and queues OnDescriptorsChanged,
  // also for an empty list; descriptors the list leaves out stay. The long poll's descriptors.
  void UpdateDescriptors(const std::vector<ChatRoomDescriptor>& descriptors);
  // True, queueing OnDescriptorsChanged, when the room had a descriptor.
  bool RemoveDescriptor(int64_t roomId);
  // Each room once.
  void AddChangingRoomId(const RoomId& roomId);
  void RemoveChangingRoom(const RoomId& roomId);
  // No event.
  void SaveCurrentRoomId(std::optional<RoomId> roomId) { _currentRoomId = roomId; }
};

}  // namespace game
