#pragma once

// The chat rooms of the composite model for the running session: the recent messages of the rooms
// the player is in, the rooms that can be joined (descriptors), the player's ban per room, the
// rooms being joined and the room the chat window showed last. Fed by the long poll of the
// player's own segment and by the chat commands. Read-only through ChatWrapperReadonly, under the
// model's read guard; written through ChatWrapper, under its edit guard (the long-poll hooks run
// under it too). Built with the gameplay model. The maps are keyed by the numeric room id alone.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

class IAutoRefresh;
class ServerSettingsService;
struct AutoRefreshInput;
struct AutoRefreshOutput;
struct ChatRoomUpdate;

class ChatWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // Messages, rooms, bans or read marks changed. Subscribed through the read-only face: mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"ChatWrapper.OnChanged"};
  // The joinable rooms or the current room changed.
  mutable core::Event<IGameplayModelReadonly> OnDescriptorsChanged{
      "ChatWrapper.OnDescriptorsChanged"};

  // The room's messages, oldest first; none when the room is not cached.
  const std::deque<ChatMessage>* GetMessages(int64_t roomId) const;
  // The last message of the room with that id (kept when the room's queue was cleared); none when
  // the room is not cached or never had one.
  const ChatMessage* GetLastMessage(const RoomId& roomId) const;
  // The room's messages not marked read; 0 when the room is not cached.
  int32_t GetUnreadCount(int64_t roomId) const;
  // None when no ban record is stored for the room.
  const BanRoomInfo* GetBanInfo(int64_t roomId) const;
  // The descriptors of that kind of room, in the order they were first stored.
  std::vector<ChatRoomDescriptor> GetDescriptors(ChatRoomType type) const;
  const std::optional<RoomId>& GetCurrentRoomId() const noexcept { return _currentRoomId; }
  // The rooms a room change is joining, which the long poll asks for too.
  const std::vector<RoomId>& ChangingRoomIds() const noexcept { return _changingRoomIds; }
  // The chat session and revisions of the last long-poll answer; 0 before the first.
  int64_t SessionId() const noexcept { return _sessionId; }
  int64_t KnownMessageId() const noexcept { return _knownMessageId; }
  int64_t KnownRoomsStatusRevision() const noexcept { return _knownRoomsStatusRevision; }

 protected:
  explicit ChatWrapperReadonly(IGameplayModel& model);

  // The application's: a model built without the long-poll service is fed by commands only.
  // Pulled by the constructor.
  core::Dep<IAutoRefresh> _autoRefresh;
  core::Dep<ServerSettingsService> _serverSettings;
  base::Dictionary<int64_t, ChatRoom> _rooms;
  base::Dictionary<int64_t, BanRoomInfo> _banInfos;
  base::Dictionary<int64_t, ChatRoomDescriptor> _descriptors;
  std::vector<RoomId> _changingRoomIds;
  std::optional<RoomId> _currentRoomId;
  int64_t _sessionId = 0;
  int64_t _knownMessageId = 0;
  int64_t _knownRoomsStatusRevision = 0;
};

class ChatWrapper final : public ChatWrapperReadonly {
 public:
  // Call Subscribe once the wrapper is owned by a shared_ptr.
  explicit ChatWrapper(IGameplayModel& model);

  // Adds the two long-poll handlers; nothing without the long-poll service. Removed on release.
  void Subscribe();

  // The long poll to the player's own segment carries the session, the revisions and the rooms to
  // poll: the rooms being joined, then the player's rooms, each once (possibly none).
  void OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId);
  // Takes a long-poll answer's chat part: a new session empties the rooms and the descriptors;
  // the rooms' new messages are merged (MergeRoomUpdates), then the descriptors stored.
  void OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& input,
                            AutoRefreshOutput& output);

  // The room's first messages, each marked read and censored ("*" for each letter of a profane
  // word), become its cache; queues OnChanged. When the long poll made the room's cache meanwhile
  // (it polls the rooms being joined), its messages that the joined list does not hold follow the
  // joined ones, so the room is cached once with every message either brought. Pulls the profanity
  // filter service at the call (required).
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

  // Each record stamped with the time service's now and stored under its room id, replacing an
  // older one. No event. InvalidOperationException without the time service.
  void UpdateBanInfos(const base::Dictionary<int64_t, BanRoomInfo>& banInfos);
  // Stored as given, unstamped. No event.
  void UpdateBanInfo(int64_t roomId, const BanRoomInfo& banInfo) { _banInfos.Set(roomId, banInfo); }
  // Read marks; nothing for a room not cached or a message it does not hold. No event.
  void MarkAllMessagesAsRead(int64_t roomId);
  void MarkMessageAsRead(int64_t roomId, int64_t messageId);

 protected:
  void ReleaseManaged() override;

 private:
  // Appends each update's messages to its room's cache, making the cache when absent. A message
  // is marked read on the first answer and when the player wrote it, and censored. OnChanged is
  // queued at once when the notes cache knows every other author, else once the notes loader has
  // loaded the unknown ones (silently nothing when that fails); nothing for an empty list. Pulls
  // the profanity filter and the notes loader (IUserNotesLoader) at the call (required).
  void MergeRoomUpdates(IGameplayModel& model, const std::vector<ChatRoomUpdate>& updates,
                        bool firstAnswer);

  base::HandlerId _startingHandler = 0;
  base::HandlerId _succeedHandler = 0;
};

}  // namespace game
