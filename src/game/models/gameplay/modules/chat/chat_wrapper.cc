/*
 * Keeps the session's chat state in step with two sources, the long poll and the chat commands.
 * The starting hook copies the session id, the revisions and the rooms into a poll's input; the
 * succeed hook stores the values the answer brings, which the next poll sends back. Polled
 * messages and the messages of a joined room end in the same room caches, and both ways censor the
 * text first. Since a poll can run while a room is being joined, each way compares message ids
 * with what the other has already cached. Listeners learn of changes through queued events.
 */
#include "game/models/gameplay/modules/chat/chat_wrapper.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/auto_refresh_hooks.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_notes_loader.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {

// Neither service is required, so Get() can come back null and each use has to allow for that.
ChatWrapperReadonly::ChatWrapperReadonly(IGameplayModel& model)
    : GameplayWrapper(model),
      _autoRefresh(ServiceHandle(), /*required=*/false),
      _serverSettings(ServiceHandle(), /*required=*/false) {}

// The pointer leads into the cache itself, not to a copy, so it must not be kept past the guard it
// was read under.
const std::deque<ChatMessage>* ChatWrapperReadonly::GetMessages(int64_t roomId) const {
  auto found = _rooms.find(roomId);
  return found == _rooms.end() ? nullptr : &found->second.Messages();
}

const ChatMessage* ChatWrapperReadonly::GetLastMessage(const RoomId& roomId) const {
  auto found = _rooms.find(roomId.Id);
  if (found == _rooms.end() || !found->second.LastMessage()) return nullptr;
  return &*found->second.LastMessage();
}

int32_t ChatWrapperReadonly::GetUnreadCount(int64_t roomId) const {
  auto found = _rooms.find(roomId);
  if (found == _rooms.end()) return 0;
  const auto& messages = found->second.Messages();
  // Counted anew at each call: with no stored counter, trimming a room or marking its messages
  // needs no extra upkeep.
  return static_cast<int32_t>(std::count_if(messages.begin(), messages.end(),
                                            [](const ChatMessage& m) { return !m.IsRead; }));
}

const BanRoomInfo* ChatWrapperReadonly::GetBanInfo(int64_t roomId) const {
  auto found = _banInfos.find(roomId);
  return found == _banInfos.end() ? nullptr : &found->second;
}

std::vector<ChatRoomDescriptor> ChatWrapperReadonly::GetDescriptors(ChatRoomType type) const {
  std::vector<ChatRoomDescriptor> descriptors;
  for (const auto& [id, descriptor] : _descriptors) {
    if (descriptor.Type == type) descriptors.push_back(descriptor);
  }
  return descriptors;
}

ChatWrapper::ChatWrapper(IGameplayModel& model) : ChatWrapperReadonly(model) {}

void ChatWrapper::Subscribe() {
  SubscribeAutoRefreshHooks(_autoRefresh.Get(), *this, _startingHandler, _succeedHandler);
}

// Undoes Subscribe with the two handler ids stored there, before the base class releases its own
// part.
void ChatWrapper::ReleaseManaged() {
  ReleaseAutoRefreshHooks(_autoRefresh.Get(), _startingHandler, _succeedHandler);
  ChatWrapperReadonly::ReleaseManaged();
}

void ChatWrapper::OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input,
                                        int32_t segmentId) {
  const std::shared_ptr<ServerSettingsService> settings = _serverSettings.Get();
  const auto credentials = settings ? settings->Get<SignInCredentials>() : nullptr;
  // Without credentials, or for a poll to another segment, the input is left untouched and so
  // carries no chat part.
  if (!credentials || credentials->SegmentId != segmentId) return;
  ChatRefreshInput refresh;
  refresh.SessionId = _sessionId;
  refresh.KnownMessageId = _knownMessageId;
  refresh.KnownRoomsStatusRevision = _knownRoomsStatusRevision;
  // A reference into the request, so addOnce fills refresh directly; refresh may be moved away
  // only after the last room is added.
  std::vector<RoomId>& rooms = refresh.RoomIds;
  const auto addOnce = [&rooms](const RoomId& room) {
    // Keeps the first position of a repeated room: changing rooms [5] and player's rooms [3, 5]
    // are polled as [5, 3].
    if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
  };
  for (const RoomId& room : _changingRoomIds) addOnce(room);
  if (model.HasUser()) {
    if (const UserChatWrapperReadonly* chat = model.User().Chat()) {
      if (const auto* available = chat->Rooms()) {
        for (const RoomId& room : **available) addOnce(room);
      }
    }
  }
  input.ChatRefresh = std::move(refresh);
}

void ChatWrapper::OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& /*input*/,
                                       AutoRefreshOutput& output) {
  if (!output.ChatRefresh) return;
  const ChatRefreshOutput& refresh = *output.ChatRefresh;
  // Saved before _sessionId is overwritten, because the merge below needs to know whether there
  // was a session at all. Going from 0 to 9 is the first answer and its messages count as read;
  // going from 9 to 12 empties the caches too, but new messages from others stay unread.
  const int64_t oldSession = _sessionId;
  if (refresh.SessionId != oldSession) {
    // A new chat session: its messages rebuild the cache; bans, rooms being joined and the
    // current room stay.
    for (auto& [id, room] : _rooms) room.Clear();
    _rooms.Clear();
    _descriptors.Clear();
  }
  _sessionId = refresh.SessionId;
  _knownMessageId = refresh.KnownMessageId;
  _knownRoomsStatusRevision = refresh.KnownRoomsStatusRevision;
  if (refresh.RoomUpdates) MergeRoomUpdates(model, *refresh.RoomUpdates, oldSession == 0);
  if (refresh.RoomDescriptors) UpdateDescriptors(*refresh.RoomDescriptors);
}

void ChatWrapper::MergeRoomUpdates(IGameplayModel& model,
                                   const std::vector<ChatRoomUpdate>& updates, bool firstAnswer) {
  if (updates.empty()) return;
  const auto filter = core::PullRequired<IProfanityFilterService>().Get();
  const int64_t playerId = model.HasUser() ? model.User().Id() : 0;
  std::vector<int64_t> authors;
  for (const ChatRoomUpdate& update : updates) {
    // A copy, since the answer is const here while duplicates are taken out and texts are censored
    // below.
    std::vector<ChatMessage> messages = update.Messages;
    const auto found = _rooms.find(update.Id);
    if (found != _rooms.end()) {
      // Two polls in flight can both bring a message (a new session's whole rooms twice): one
      // already held by its id is not added again.
      const std::deque<ChatMessage>& held = found->second.Messages();
      // With ids 4 and 5 held, an update of 5 and 6 leaves only 6. Messages with id 0 are exempt
      // from the check, so several of them can stand side by side.
      std::erase_if(messages, [&held](const ChatMessage& message) {
        return message.Id != 0 && std::any_of(held.begin(), held.end(), [&](const ChatMessage& h) {
                 return h.Id == message.Id;
               });
      });
    }
    for (ChatMessage& message : messages) {
      const bool own = message.UserId == playerId;
      // What was written before the client came counts as read, and so does the player's own.
      if (firstAnswer || own) message.IsRead = true;
      message.Text = filter->Censor(message.Text, u'*', 0);
      // Only other authors need a notes lookup; one who wrote several messages is listed several
      // times, and the set below evens that out.
      if (!own) authors.push_back(message.UserId);
    }
    // The iterator is still valid, as _rooms has not changed since the lookup. An append trims: 48
    // held and 5 new messages make 53, so the 3 oldest go. A room made in the other branch keeps
    // its whole list, even one of 60.
    if (found != _rooms.end()) {
      found->second.AddMessages(messages);
    } else {
      _rooms.Set(update.Id, ChatRoom(update.Id, update.Type, std::move(messages)));
    }
  }
  std::optional<std::set<int64_t>> unknown;
  model.UserNotes().GetUnknown(unknown, authors);
  // An unset result and an empty set are treated alike: there is nothing to load, so the change is
  // announced at once.
  if (!unknown || unknown->empty()) {
    OnChanged.Enqueue();
    return;
  }
  // The messages are cached already: a failed load leaves them to show with the next change.
  core::PullRequired<IUserNotesLoader>()->LoadUserNotes(
      std::vector<int64_t>(unknown->begin(), unknown->end()), [] {
        // The callback captures neither this nor the model, as it may run after the caller's guard
        // is gone; it reaches the chat anew. A read guard is enough because OnChanged is mutable
        // on the read-only face.
        auto guard = core::PullRequired<core::IGuardService<IGameplayModel>>()->ReadOrUseCurrent();
        guard.Model()->Chat().OnChanged.Enqueue();
      });
}

void ChatWrapper::AddRoom(const RoomId& roomId, const std::vector<ChatMessage>& messages) {
  const auto filter = core::PullRequired<IProfanityFilterService>().Get();
  std::vector<ChatMessage> joined = messages;
  for (auto& message : joined) {
    message.IsRead = true;
    message.Text = filter->Censor(message.Text, u'*', 0);
  }
  // A cache the long poll made while the room was being joined: the joined messages first, then
  // the polled ones the joined list does not hold (an append, so trimmed to the limit).
  std::vector<ChatMessage> polled;
  if (auto found = _rooms.find(roomId.Id); found != _rooms.end()) {
    // The messages are copied out before Set replaces the entry they live in. They keep their read
    // marks, so a message that came by poll can still count as unread beside the joined ones,
    // which are all read.
    for (const ChatMessage& message : found->second.Messages()) {
      const bool joinedToo =
          std::any_of(joined.begin(), joined.end(),
                      [&message](const ChatMessage& other) { return other.Id == message.Id; });
      if (!joinedToo) polled.push_back(message);
    }
  }
  ChatRoom room(roomId.Id, roomId.Type, std::move(joined));
  // Skipped when nothing is left over, because even an empty append trims: a joined list of 60
  // then stays at 60 until the next append. With an append, the room's last message becomes the
  // last polled one.
  if (!polled.empty()) room.AddMessages(polled);
  _rooms.Set(roomId.Id, std::move(room));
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

// Does nothing for a room that is not in the list, so callers need not check first.
void ChatWrapper::RemoveChangingRoom(const RoomId& roomId) { std::erase(_changingRoomIds, roomId); }

void ChatWrapper::UpdateBanInfos(const base::Dictionary<int64_t, BanRoomInfo>& banInfos) {
  const std::shared_ptr<ITimeService> time = Time.Get();
  // Checked before the loop, so a failure leaves the stored bans as they were.
  if (!time) throw base::InvalidOperationException("The chat has no time service.");
  // Read once, so all records of one answer carry the same time and grow stale together for
  // ChatGetBanInfoCmd. Rooms the answer leaves out keep their older record and its time.
  const base::DateTime now = time->UtcNow();
  for (const auto& [roomId, banInfo] : banInfos) {
    BanRoomInfo stamped = banInfo;
    stamped.AddedTime = now;
    _banInfos.Set(roomId, std::move(stamped));
  }
}

void ChatWrapper::MarkAllMessagesAsRead(int64_t roomId) {
  auto found = _rooms.find(roomId);
  if (found == _rooms.end()) return;
  for (ChatMessage& message : found->second.Messages()) message.IsRead = true;
}

void ChatWrapper::MarkMessageAsRead(int64_t roomId, int64_t messageId) {
  auto found = _rooms.find(roomId);
  if (found == _rooms.end()) return;
  for (ChatMessage& message : found->second.Messages()) {
    // Stops at the first match; a room holding several messages with the same id gets only the
    // earliest marked.
    if (message.Id == messageId) {
      message.IsRead = true;
      return;
    }
  }
}

}  // namespace game
