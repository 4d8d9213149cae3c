#pragma once

// The chat as the game servers keep it: the map room, one room per served language and one room
// per alliance, each with its last messages (ids from one counter), a session raised at each start
// of the server, and the bans per account and room. The player's rooms are the player's part "z".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/social_records.h"

namespace local_server {

struct Account;
struct PlayerState;
struct World;

inline constexpr int32_t kChatMapRoomType = 1;
inline constexpr int32_t kChatEnglishRoomType = 3;
inline constexpr int32_t kChatGermanRoomType = 4;
inline constexpr int64_t kChatMapRoomId = 1;
inline constexpr int64_t kChatEnglishRoomId = 11;
inline constexpr int64_t kChatGermanRoomId = 12;
// A second en_US room, for the player to change to.
inline constexpr int64_t kChatSecondEnglishRoomId = 13;
inline constexpr int32_t kChatAllianceRoomType = 100;
// An alliance's room is numbered after the alliance, above the served rooms' ids.
inline constexpr int64_t kChatAllianceRoomIdBase = 1'000'000;
// What a room keeps and a joining player is sent.
inline constexpr size_t kChatRoomMessages = 50;
inline constexpr size_t kChatMaxTextLength = 256;

// The rooms a chat world starts with, and the rooms of a new player: the map room and en_US. The
// map room and en_US hold three messages each, by Ash, Birch and the traveller Dune (9004), who
// answers each message sent in the map room or a language room once, in the same room. A second
// en_US room (one message by Ash) and a de_DE room start without players.
ChatWorld NewChatWorld();
PlayerChatSection NewPlayerChat();

// The room of alliance `allianceId`.
ChatRoomKey AllianceChatRoom(int64_t allianceId);
// Brings the player's alliance room in step with its "ld": a member of an alliance (any rank but
// invited) is in that alliance's room, which the world's chat makes when it has none yet; a player
// of no alliance is in none. The rooms of alliances that are gone go from the world's chat. True
// when the player's rooms changed.
bool SettleAllianceChatRoom(World& world, PlayerState& state);

// A new chat session: each run of the server begins one. The rooms' messages stay.
void StartChatSession(ChatWorld& chat);

bool IsChatMethod(std::string_view serverMethod);
// Answers "Chat.ChangeRoom", "ChatSendMessage", "GetBanInfo", "GetBanInfoModerator",
// "BanManager.BanInChat" or "BanManager.UnbanInChat" of `account` with its input at `now`; a
// refusal is a RuleFault (the chat codes 2000-2004, or 0 for a request the account may not
// make). An alliance's room is never joined or left by a room change: its membership decides.
std::string ApplyChatMethod(World& world, Account& account, std::string_view serverMethod,
                            const std::string& input, int64_t now);

// The long poll's "chat" part for the request's part `request` ({"s": session, "i": known
// message id, "t": known rooms revision, "r": rooms}): the session, the last message id and the
// rooms revision; the polled rooms' messages after the known id, oldest first (all the room keeps
// for a request of another session); the rooms' descriptors when the revision moved. The rooms
// the player is in when the poll is answered (`playerRooms`) are polled too: a poll asked before
// a room change would otherwise pass the known id over the joined room's new messages. An
// alliance's room is polled only for its members (it is among `playerRooms`), and it is no
// joinable room: the descriptors leave it out.
std::string ChatRefreshAnswer(const ChatWorld& chat, const std::string& request,
                              const std::vector<ChatRoomKey>& playerRooms = {});

}  // namespace local_server
