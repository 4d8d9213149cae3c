/*
 * Runs the server's chat on one shared ChatWorld, which holds the rooms, bans and message ids, and
 * on the room list kept with the player. ApplyChatMethod routes a command by name to a helper,
 * which either throws a RuleFault or returns its JSON answer as text. ChatRefreshAnswer only reads
 * that state and tells a polling client what is new to it, judged by session id, last known
 * message id and rooms revision. StartChatSession fills an empty world and opens a new session,
 * and SettleAllianceChatRoom brings the alliance rooms into line with the alliances and with one
 * player's membership.
 */
#include "apps/local_server/chat_rules.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/world.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// The traveller (9004), who answers the player in the public rooms.
constexpr int64_t kChatAnswererId = 9004;
constexpr const char* kChatAnswererName = "Dune";
constexpr const char* kChatAnswerText = "Heard you! Safe roads to you.";
// 2026-01-01T00:00:00Z: when a new world's messages were written.
constexpr int64_t kChatWorldSince = 1'767'225'600'000;

using game::ErrorCodes;

// Both rooms come as whole keys, since ChangeRoom checks the type of the new room as well as its
// id.
struct ChangeRoomInput {
  ChatRoomKey OldRoomId;
  ChatRoomKey NewRoomId;
  JSON_RECORD(ChangeRoomInput, JF(OldRoomId, "o"), JF(NewRoomId, "n"));
};

// UserId must equal the sending account's id, so it serves as a check and does not choose the
// author.
struct SendMessageInput {
  int64_t RoomId = 0;
  int64_t UserId = 0;
  std::string Text;
  JSON_RECORD(SendMessageInput, JF(RoomId, "r"), JF(UserId, "u"), JF(Text, "m"));
};

struct BanInfoInput {
  int64_t UserId = 0;  // the moderator's form only
  std::vector<ChatRoomKey> RoomInfos;
  JSON_RECORD(BanInfoInput, JF(UserId, "u"), JF(RoomInfos, "r"));
};

// Read by both Ban and Unban; Unban uses UserId alone. Without Minutes the ban has no end.
struct BanInput {
  int64_t UserId = 0;
  std::optional<int32_t> Minutes;
  std::string Reason;
  JSON_RECORD(BanInput, JF(UserId, "i"), JF(Minutes, "m"), JF(Reason, "r"));
};

// What the client already has. The zero defaults are also what an unreadable request falls back
// to.
struct RefreshInput {
  int64_t SessionId = 0;
  int64_t KnownMessageId = 0;
  int64_t KnownRoomsStatusRevision = 0;
  std::vector<ChatRoomKey> RoomIds;
  JSON_RECORD(RefreshInput, JF(SessionId, "s"), JF(KnownMessageId, "i"),
              JF(KnownRoomsStatusRevision, "t"), JF(RoomIds, "r"));
};

// UserBanned with an empty BannedUntil is a ban without an end; the defaults stand for a room with
// no ban.
struct BanAnswer {
  std::string Reason;
  std::optional<int64_t> BannedUntil;
  bool UserBanned = false;
  JSON_RECORD(BanAnswer, JF(Reason, "r"), JF(BannedUntil, "u"), JF(UserBanned, "b"));
};

struct RoomDescriptor {
  int64_t Id = 0;
  int32_t Type = 0;
  int64_t StatusRevision = 0;
  int32_t Status = 0;
  JSON_RECORD(RoomDescriptor, JF(Id, "i"), JF(Type, "t"), JF(StatusRevision, "r"), JF(Status, "s"));
};

struct RoomUpdate {
  int64_t Id = 0;
  int32_t Type = 0;
  std::vector<ChatMessageRecord> Messages;
  JSON_RECORD(RoomUpdate, JF(Id, "r"), JF(Type, "t"), JF(Messages, "m"));
};

ChatRoomRecord* FindRoom(ChatWorld& chat, int64_t id) {
  auto found = std::find_if(chat.Rooms.begin(), chat.Rooms.end(),
                            [id](const ChatRoomRecord& room) { return room.Key.Id == id; });
  return found == chat.Rooms.end() ? nullptr : &*found;
}

// Also used as a bare check that the account has a player, after which account.Player may be
// dereferenced.
PlayerChatSection& ChatOf(Account& account) {
  if (!account.Player) throw RuleFault(static_cast<int32_t>(ErrorCodes::UnknownCode), "No player");
  return account.Player->Chat;
}

bool IsAllianceRoom(const ChatRoomKey& key) { return key.Type == kChatAllianceRoomType; }

bool InRoom(const PlayerChatSection& player, int64_t roomId) {
  return std::any_of(player.AvailableRooms.begin(), player.AvailableRooms.end(),
                     [roomId](const ChatRoomKey& key) { return key.Id == roomId; });
}

// The account's ban in the room that lasts at `now`, if any.
const ChatBanRecord* BanOf(const ChatWorld& chat, int64_t accountId, int64_t roomId, int64_t now) {
  for (const ChatBanRecord& ban : chat.Bans) {
    // A ban without Until never runs out. One with Until is over at that very millisecond, though
    // its record stays in the list until Ban or Unban removes it.
    if (ban.AccountId == accountId && ban.RoomId == roomId && (!ban.Until || *ban.Until > now)) {
      return &ban;
    }
  }
  return nullptr;
}

// Builds the object by hand because its keys are room ids: asking for rooms 3 and 5 gives
// {"r":{"3":{...},"5":{...}}}. Rooms are not checked for existence, and an empty list gives
// {"r":{}}.
std::string BanInfosOf(const ChatWorld& chat, int64_t accountId,
                       const std::vector<ChatRoomKey>& rooms, int64_t now) {
  std::string map;
  std::vector<int64_t> sent;
  for (const ChatRoomKey& room : rooms) {
    // A room named twice is answered once, as a JSON object must not repeat a key.
    if (std::find(sent.begin(), sent.end(), room.Id) != sent.end()) continue;
    sent.push_back(room.Id);
    BanAnswer answer;
    if (const ChatBanRecord* ban = BanOf(chat, accountId, room.Id, now)) {
      answer.UserBanned = true;
      answer.BannedUntil = ban->Until;
      answer.Reason = ban->Reason;
    }
    map += (map.empty() ? "\"" : ",\"") + std::to_string(room.Id) + "\":" + json::ToJsonStr(answer);
  }
  return R"({"r":{)" + map + "}}";
}

void RequireModerator(Account& account) {
  if (!ChatOf(account).IsModerator) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::UnknownCode), "Not a chat moderator");
  }
}

std::string ChangeRoom(ChatWorld& chat, Account& account, const std::string& input) {
  const auto asked = ReadRuleInput<ChangeRoomInput>(RawJson{input});
  PlayerChatSection& player = ChatOf(account);
  const auto wrongRoom = [](int64_t id) {
    return RuleFault(static_cast<int32_t>(ErrorCodes::Chat_WrongRoomId),
                     "Wrong room id " + std::to_string(id));
  };
  // The old room must be one the player is in; the erase further down relies on this.
  if (!InRoom(player, asked.OldRoomId.Id)) throw wrongRoom(asked.OldRoomId.Id);
  if (IsAllianceRoom(asked.OldRoomId)) throw wrongRoom(asked.OldRoomId.Id);
  if (IsAllianceRoom(asked.NewRoomId)) throw wrongRoom(asked.NewRoomId.Id);
  const ChatRoomRecord* room = FindRoom(chat, asked.NewRoomId.Id);
  if (!room || room->Key.Type != asked.NewRoomId.Type) throw wrongRoom(asked.NewRoomId.Id);
  // Rooms fall into two kinds, the map room and all others. A change must stay within its kind: an
  // English room for a German one passes, the map room for an English one is refused. A new
  // player's one map room and one language room therefore stay one of each.
  const bool regional = asked.NewRoomId.Type != kChatMapRoomType;
  const bool oldRegional = asked.OldRoomId.Type != kChatMapRoomType;
  if (regional != oldRegional) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::Chat_InvalidRegionalRoomId),
                    "Invalid regional room id " + std::to_string(asked.NewRoomId.Id));
  }
  // Also refuses a change from a room to itself, since the old room is already known to be in the
  // list.
  if (InRoom(player, asked.NewRoomId.Id)) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::Chat_CannotAddUserToRoom),
                    "Cannot add user to room " + std::to_string(asked.NewRoomId.Id));
  }
  // As the client applies it: the new room added, then the first equal old room removed.
  player.AvailableRooms.push_back(room->Key);
  // The search cannot come back empty, as InRoom held for the old room; erasing at end() would be
  // undefined. With rooms {map, English} and a change from English to German, the list passes
  // through {map, English, German} to {map, German}.
  player.AvailableRooms.erase(
      std::find_if(player.AvailableRooms.begin(), player.AvailableRooms.end(),
                   [&](const ChatRoomKey& key) { return key.Id == asked.OldRoomId.Id; }));
  // The room's whole kept history is returned, because a later poll sends only messages above the
  // client's known id and would pass over the older ones.
  std::string messages;
  for (const ChatMessageRecord& message : room->Messages) {
    messages += (messages.empty() ? "" : ",") + json::ToJsonStr(message);
  }
  return R"({"m":[)" + messages + "]}";
}

std::string SendMessage(ChatWorld& chat, Account& account, const std::string& input, int64_t now) {
  const auto asked = ReadRuleInput<SendMessageInput>(RawJson{input});
  if (asked.UserId != account.Id) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::UnknownCode),
                    "A message is sent by its author only");
  }
  PlayerChatSection& player = ChatOf(account);
  ChatRoomRecord* room = FindRoom(chat, asked.RoomId);
  if (!room || !InRoom(player, asked.RoomId)) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::Chat_WrongRoomId),
                    "Wrong room id " + std::to_string(asked.RoomId));
  }
  // The length is counted in bytes, and a text of exactly the limit passes. This comes before the
  // ban check, so a banned player's overlong text gets the fault and not the ban answer.
  if (asked.Text.size() > kChatMaxTextLength) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::Chat_MessageIsTooLong), "Message is too long");
  }
  // A ban is a normal answer, not a fault: "s" is 0, with the reason, and "b" is present only when
  // the ban has an end.
  if (const ChatBanRecord* ban = BanOf(chat, account.Id, asked.RoomId, now)) {
    std::string answer = R"({"s":0,"r":)" + json::ToJsonStr(ban->Reason);
    if (ban->Until) answer += R"(,"b":)" + std::to_string(*ban->Until);
    return answer + "}";
  }
  ChatMessageRecord message;
  // Ids come from one counter for all rooms, so a single known id is enough for a client to poll
  // several rooms.
  message.Id = ++chat.LastMessageId;
  message.Time = now;
  message.UserId = account.Id;
  message.UserName = account.Player->Hero.Name;
  message.Text = asked.Text;
  room->Messages.push_back(std::move(message));
  // The traveller answers every message in the map room and the language rooms once.
  if (!IsAllianceRoom(room->Key)) {
    room->Messages.push_back(ChatMessageRecord{++chat.LastMessageId, now, kChatAnswererId,
                                               kChatAnswererName, kChatAnswerText});
  }
  // Trimmed after both messages are in, so the answer counts towards the limit too. A room already
  // full ends up two over, and its two oldest messages go.
  if (room->Messages.size() > kChatRoomMessages) {
    room->Messages.erase(room->Messages.begin(),
                         room->Messages.end() - static_cast<std::ptrdiff_t>(kChatRoomMessages));
  }
  return R"({"s":1})";
}

std::string Ban(World& world, Account& account, const std::string& input, int64_t now) {
  RequireModerator(account);
  const auto asked = ReadRuleInput<BanInput>(RawJson{input});
  std::optional<int64_t> until;
  // Widened to 64 bits before multiplying, since 32 bits would overflow from 35,792 minutes on. A
  // ban of 60 minutes ends at now + 3,600,000.
  if (asked.Minutes) until = now + static_cast<int64_t>(*asked.Minutes) * 60'000;
  ChatWorld& chat = world.Chat;
  // Removes the old ban before adding the new one, which keeps at most one ban per account and
  // room. A new ban can therefore shorten an earlier one, and BanOf has a single record to find.
  const auto banIn = [&chat, &asked, until](int64_t roomId) {
    std::erase_if(chat.Bans, [&](const ChatBanRecord& ban) {
      return ban.AccountId == asked.UserId && ban.RoomId == roomId;
    });
    chat.Bans.push_back(ChatBanRecord{asked.UserId, roomId, until, asked.Reason});
  };
  // Accounts are looked up first; the neighbours are tried only when no account has the id.
  Account* banned = world.Find(asked.UserId);
  if (!banned && FindNeighbour(world.Neighbours, asked.UserId)) {
    // A neighbour writes in the world's public rooms: banned in each of them.
    for (const ChatRoomRecord& room : chat.Rooms) {
      if (!IsAllianceRoom(room.Key)) banIn(room.Key.Id);
    }
    return R"({"s":1})";
  }
  // An unknown id, an account without a player and the moderator's own account are answered with
  // "s" 0 and change nothing.
  if (!banned || !banned->Player || banned->Id == account.Id) return R"({"s":0})";
  // In every public room the account is in now, replacing a ban it had there; an alliance's room
  // is its members' own.
  for (const ChatRoomKey& room : banned->Player->Chat.AvailableRooms) {
    if (!IsAllianceRoom(room)) banIn(room.Id);
  }
  return R"({"s":1})";
}

std::string Unban(World& world, Account& account, const std::string& input) {
  RequireModerator(account);
  const auto asked = ReadRuleInput<BanInput>(RawJson{input});
  // Lifts the account's bans in all rooms at once. Records that have run out but are still stored
  // count as lifted too, so "s" is 0 only when nothing was stored for the account.
  const size_t lifted = std::erase_if(
      world.Chat.Bans, [&](const ChatBanRecord& ban) { return ban.AccountId == asked.UserId; });
  return lifted > 0 ? R"({"s":1})" : R"({"s":0})";
}

}  // namespace

// The id is computed from the alliance's id, so no link between the two has to be stored, and
// SettleAllianceChatRoom can recompute it to match rooms with alliances.
ChatRoomKey AllianceChatRoom(int64_t allianceId) {
  return ChatRoomKey{kChatAllianceRoomIdBase + allianceId, kChatAllianceRoomType};
}

// Returns true only when the player's own room list changed; rooms added to or removed from the
// world do not count. Calling it again with nothing changed returns false.
bool SettleAllianceChatRoom(World& world, PlayerState& state) {
  ChatWorld& chat = world.Chat;
  // Rooms whose alliance is gone are dropped with their messages, whichever player is being
  // settled.
  std::erase_if(chat.Rooms, [&](const ChatRoomRecord& room) {
    return IsAllianceRoom(room.Key) &&
           std::none_of(world.Alliances.begin(), world.Alliances.end(),
                        [&](const AllianceRecord& alliance) {
                          return AllianceChatRoom(alliance.Id) == room.Key;
                        });
  });
  const PlayerAllianceSection* membership = state.Alliance ? &*state.Alliance : nullptr;
  std::optional<ChatRoomKey> own;
  // The player has an alliance room only with a rank above a mere invitation and an alliance that
  // still exists; otherwise `own` stays empty.
  if (membership && membership->AllianceId && membership->RankId &&
      *membership->RankId != alliance_ranks::kInvited &&
      std::any_of(
          world.Alliances.begin(), world.Alliances.end(),
          [&](const AllianceRecord& alliance) { return alliance.Id == *membership->AllianceId; })) {
    own = AllianceChatRoom(*membership->AllianceId);
    // The room is made when its first member is settled, and starts without messages.
    if (!FindRoom(chat, own->Id)) chat.Rooms.push_back(ChatRoomRecord{*own, 1, 1, {}});
  }
  std::vector<ChatRoomKey>& rooms = state.Chat.AvailableRooms;
  // With `own` empty no key equals it, so all alliance rooms leave the list. For a player who
  // moved from one alliance to another, the old room goes here and the new one is added below.
  const size_t dropped = std::erase_if(
      rooms, [&](const ChatRoomKey& key) { return IsAllianceRoom(key) && key != own; });
  if (own && std::find(rooms.begin(), rooms.end(), *own) == rooms.end()) {
    rooms.push_back(*own);
    return true;
  }
  return dropped > 0;
}

// The opening messages take ids 1 to 7 (map 1 to 3, first English room 4 to 6, second 7), so
// LastMessageId is 7 and the first message sent gets 8.
ChatWorld NewChatWorld() {
  ChatWorld chat;
  chat.RoomsRevision = 1;
  const auto said = [&chat](int64_t minute, int64_t userId, const char* name, const char* text) {
    return ChatMessageRecord{++chat.LastMessageId, kChatWorldSince + minute * 60'000, userId, name,
                             text};
  };
  // Braced lists are evaluated left to right, so ids rise in the order written; the three lists
  // must also be built in this order to keep ids in step with the minutes.
  std::vector<ChatMessageRecord> map{
      said(0, 9001, "Ash", "Wolves near the river crossing tonight."),
      said(1, 9002, "Birch", "Birchwood takes new members, ask away."),
      said(2, kChatAnswererId, kChatAnswererName, "On my way east, anyone need a hand?")};
  std::vector<ChatMessageRecord> english{
      said(3, 9002, "Birch", "Good morning, neighbours."),
      said(4, kChatAnswererId, kChatAnswererName, "Trading pine logs for stones."),
      said(5, 9001, "Ash", "The hogs are back in the woods.")};
  std::vector<ChatMessageRecord> secondEnglish{
      said(6, 9001, "Ash", "Quieter here, the other room is busy.")};
  chat.Rooms.push_back(ChatRoomRecord{{kChatMapRoomId, kChatMapRoomType}, 1, 1, std::move(map)});
  chat.Rooms.push_back(
      ChatRoomRecord{{kChatEnglishRoomId, kChatEnglishRoomType}, 1, 1, std::move(english)});
  chat.Rooms.push_back(ChatRoomRecord{
      {kChatSecondEnglishRoomId, kChatEnglishRoomType}, 1, 1, std::move(secondEnglish)});
  chat.Rooms.push_back(ChatRoomRecord{{kChatGermanRoomId, kChatGermanRoomType}, 1, 1, {}});
  return chat;
}

PlayerChatSection NewPlayerChat() {
  PlayerChatSection chat;
  chat.AvailableRooms = {{kChatMapRoomId, kChatMapRoomType},
                         {kChatEnglishRoomId, kChatEnglishRoomType}};
  return chat;
}

// Clients that polled under the earlier session id no longer match and get their rooms' messages
// and the room descriptors anew. The count comes after the refill, which replaces the whole
// ChatWorld and would otherwise undo it.
void StartChatSession(ChatWorld& chat) {
  if (chat.Rooms.empty()) chat = NewChatWorld();
  ++chat.SessionId;
}

// Keep in step with ApplyChatMethod, which treats any name it does not test for as an unban: a
// name added only here would lift bans.
bool IsChatMethod(std::string_view serverMethod) {
  return serverMethod == "Chat.ChangeRoom" || serverMethod == "ChatSendMessage" ||
         serverMethod == "GetBanInfo" || serverMethod == "GetBanInfoModerator" ||
         serverMethod == "BanManager.BanInChat" || serverMethod == "BanManager.UnbanInChat";
}

std::string ApplyChatMethod(World& world, Account& account, std::string_view serverMethod,
                            const std::string& input, int64_t now) {
  // Makes sure the public rooms exist before a command looks for one.
  if (world.Chat.Rooms.empty()) StartChatSession(world.Chat);
  if (serverMethod == "Chat.ChangeRoom") return ChangeRoom(world.Chat, account, input);
  if (serverMethod == "ChatSendMessage") return SendMessage(world.Chat, account, input, now);
  if (serverMethod == "GetBanInfo") {
    // Called only for its fault when the account has no player. The answer is about the caller's
    // own id, whatever user id the input names.
    ChatOf(account);
    return BanInfosOf(world.Chat, account.Id, ReadRuleInput<BanInfoInput>(RawJson{input}).RoomInfos,
                      now);
  }
  if (serverMethod == "GetBanInfoModerator") {
    RequireModerator(account);
    const auto asked = ReadRuleInput<BanInfoInput>(RawJson{input});
    return BanInfosOf(world.Chat, asked.UserId, asked.RoomInfos, now);
  }
  if (serverMethod == "BanManager.BanInChat") return Ban(world, account, input, now);
  return Unban(world, account, input);
}

// Leaves the chat unchanged, so the same poll can be repeated. The answer has the session, the
// last message id and the rooms revision, then "r" only when there are new messages and "d" only
// when the client's view of the rooms is out of date.
std::string ChatRefreshAnswer(const ChatWorld& chat, const std::string& request,
                              const std::vector<ChatRoomKey>& playerRooms) {
  RefreshInput asked;
  try {
    std::optional<RefreshInput> read = json::FromJsonStr<RefreshInput>(request);
    if (read) asked = *read;
  } catch (const std::exception&) {
    asked = RefreshInput();  // an unreadable part polls as a new session with no rooms
  }
  const bool sameSession = asked.SessionId == chat.SessionId;
  // A known id counts only within its own session; from another session it becomes 0 and all kept
  // messages are sent. In a fresh world, a poll of the same session knowing id 5 gets nothing from
  // the map room (1 to 3) and only message 6 from the first English room.
  const int64_t known = sameSession ? asked.KnownMessageId : 0;
  std::string updates;
  std::vector<int64_t> polled;
  std::vector<ChatRoomKey> rooms;
  for (const ChatRoomKey& key : asked.RoomIds) {
    // A room the poll names stands for one being joined; an alliance's room is no such room.
    if (!IsAllianceRoom(key)) rooms.push_back(key);
  }
  rooms.insert(rooms.end(), playerRooms.begin(), playerRooms.end());
  for (const ChatRoomKey& key : rooms) {
    // The polled rooms and the player's own usually overlap; each id is handled once, at its first
    // place, so no message is sent twice.
    if (std::find(polled.begin(), polled.end(), key.Id) != polled.end()) continue;
    polled.push_back(key.Id);
    const auto room =
        std::find_if(chat.Rooms.begin(), chat.Rooms.end(),
                     [&](const ChatRoomRecord& held) { return held.Key.Id == key.Id; });
    // Unknown rooms are passed over without a fault. For an alliance's room the type must match as
    // well as the id, so its id sent under another type yields no messages.
    if (room == chat.Rooms.end() || (IsAllianceRoom(room->Key) && room->Key != key)) continue;
    RoomUpdate update{room->Key.Id, room->Key.Type, {}};
    for (const ChatMessageRecord& message : room->Messages) {
      if (message.Id > known) update.Messages.push_back(message);
    }
    // A room with nothing new is left out entirely.
    if (update.Messages.empty()) continue;
    updates += (updates.empty() ? "" : ",") + json::ToJsonStr(update);
  }
  std::string json = R"({"s":)" + std::to_string(chat.SessionId) + R"(,"i":)" +
                     std::to_string(chat.LastMessageId) + R"(,"t":)" +
                     std::to_string(chat.RoomsRevision);
  if (!updates.empty()) json += R"(,"r":[)" + updates + "]";
  // Descriptors go out when the session or the revision differs, so a change to a public room's
  // status must also change RoomsRevision to reach clients that stay in the session. Alliance
  // rooms are left out, which is why adding or dropping one needs no new revision.
  if (!sameSession || asked.KnownRoomsStatusRevision != chat.RoomsRevision) {
    std::string descriptors;
    for (const ChatRoomRecord& room : chat.Rooms) {
      if (IsAllianceRoom(room.Key)) continue;
      const RoomDescriptor descriptor{room.Key.Id, room.Key.Type, room.StatusRevision, room.Status};
      descriptors += (descriptors.empty() ? "" : ",") + json::ToJsonStr(descriptor);
    }
    json += R"(,"d":[)" + descriptors + "]";
  }
  return json + "}";
}

}  // namespace local_server
