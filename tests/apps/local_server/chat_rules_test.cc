// The stand-in's chat: sending, the long poll's chat part, room changes and the moderators' bans.

#include "apps/local_server/chat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "apps/local_server/world.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Room keys as the wire writes them, "i" the id and "t" the type. The English and German rooms are
// regional and the map room is not, a difference the room change rules depend on.
constexpr char kEnglish[] = R"({"i":11,"t":3})";
constexpr char kGerman[] = R"({"i":12,"t":4})";
constexpr char kMap[] = R"({"i":1,"t":1})";

// Drives the chat through the request handlers and checks both the replies and the world behind
// them. The fixture's account is the ordinary player, and further accounts are added by the tests
// that need them.
class ChatRulesTest : public test::StandInPlayerFixture {
 protected:
  // The text goes into the JSON unescaped, so it must not contain quotes or backslashes.
  GameReply Send(const std::string& text, int64_t room = kChatEnglishRoomId) {
    return handlers.Handle(Request("ChatSendMessage", R"({"r":)" + std::to_string(room) +
                                                          R"(,"u":)" + std::to_string(account.Id) +
                                                          R"(,"m":")" + text + R"("})"));
  }
  // Returns a copy taken at the time of the call. Tests use that to hold on to an earlier state,
  // and must call it again to see later messages, bans or room changes.
  ChatWorld Chat() {
    return world.Read([](const World& w) { return w.Chat; });
  }
  // The long poll's chat part for the request's chat part.
  std::string Poll(const std::string& chat) {
    // The result runs from just after the 7 characters of "chat": to the end of the whole reply,
    // so it is meant for searching and is not a complete JSON value by itself. A reply without a
    // chat part gives an empty string.
    const GameReply reply = handlers.Handle(Request("AutoRefresh", R"({"chat":)" + chat + "}"));
    EXPECT_FALSE(reply.isFault) << reply.json;
    const size_t at = reply.json.find(R"("chat":)");
    return at == std::string::npos ? std::string() : reply.json.substr(at + 7);
  }
  // Builds the chat part of a client that has seen everything in the given copy: its session, its
  // last message id and its revision of the room list. Passing an older copy therefore asks for
  // what has happened since.
  std::string Known(const ChatWorld& chat, const char* room) {
    return R"({"s":)" + std::to_string(chat.SessionId) + R"(,"i":)" +
           std::to_string(chat.LastMessageId) + R"(,"t":)" + std::to_string(chat.RoomsRevision) +
           R"(,"r":[)" + room + "]}";
  }
  // A second account of the world, signed in, moderating the chat when asked.
  Account AddModerator(bool moderator) {
    // The account is changed and returned in a second step, after signing in, because the copy
    // made here does not carry the session that As() has to send.
    Account other = world.Change([](World& w) { return w.AddGuest(); });
    GameRequest signIn = Request("SignIn", "{}");
    signIn.userId = other.SocialId();
    signIn.authKey = other.GameAuthKey;
    EXPECT_FALSE(handlers.Handle(signIn).isFault);
    return world.Change([&](World& w) {
      Account& kept = *w.Find(other.Id);
      kept.Player->Chat.IsModerator = moderator;
      return kept;
    });
  }
  // Takes the fixture's request and replaces all three members that identify the sender; leaving
  // one out would mix two accounts in one request.
  GameRequest As(const Account& other, std::string method, std::string body) const {
    GameRequest request = Request(std::move(method), std::move(body));
    request.userId = other.SocialId();
    request.authKey = other.GameAuthKey;
    request.session = other.Session;
    return request;
  }
};

TEST_F(ChatRulesTest, ASentMessageComesBackByTheLongPollOnceAndOnlyNewOnesAfter) {
  // A new player is in two rooms, the map room first and the English one at index 1. Later tests
  // rely on that order.
  EXPECT_EQ(Kept().Chat.AvailableRooms.size(), 2u);
  EXPECT_EQ(Send("hello").json, R"({"s":1})");
  const ChatWorld chat = Chat();
  // After the new world's three: the message and the traveller's answer.
  ASSERT_EQ(chat.Rooms[1].Messages.size(), 5u);
  EXPECT_EQ(chat.Rooms[1].Messages[3].UserId, account.Id);
  EXPECT_EQ(chat.Rooms[1].Messages[4].UserId, 9004);

  // A poll of another session gets every message the room keeps and the descriptors.
  const std::string first = Poll(R"({"s":0,"i":0,"t":0,"r":[)" + std::string(kEnglish) + "]}");
  EXPECT_NE(
      first.find(R"("r":[{"r":11,"t":3,"m":[{"i":)" + std::to_string(chat.Rooms[1].Messages[0].Id)),
      std::string::npos)
      << first;
  EXPECT_NE(first.find(R"("m":"hello")"), std::string::npos);
  EXPECT_NE(first.find(R"("d":[{"i":1,"t":1)"), std::string::npos);
  // Knowing them, it gets nothing more; a new message alone after that.
  const std::string known = Poll(Known(chat, kEnglish));
  EXPECT_EQ(known.find(R"("r":)"), std::string::npos) << known;
  EXPECT_EQ(known.find(R"("d":)"), std::string::npos);
  Send("again");
  // Uses the copy from before "again" was sent, so its last message id covers "hello" and the
  // traveller's answer but not the new message.
  const std::string next = Poll(Known(chat, kEnglish));
  EXPECT_EQ(next.find(R"("hello")"), std::string::npos);
  EXPECT_NE(next.find(R"("m":"again")"), std::string::npos);
  // A request without a chat part gets none.
  EXPECT_EQ(handlers.Handle(Request("AutoRefresh", "{}")).json.find(R"("chat":)"),
            std::string::npos);
}

TEST_F(ChatRulesTest, APollAskedBeforeARoomChangeBringsTheJoinedRoomsNewMessages) {
  // Must be taken before the room change, since it plays the part of what the waiting poll already
  // knew.
  const ChatWorld before = Chat();
  ASSERT_FALSE(handlers
                   .Handle(Request("Chat.ChangeRoom",
                                   R"({"o":)" + std::string(kEnglish) + R"(,"n":)" + kGerman + "}"))
                   .isFault);
  ASSERT_FALSE(Send("joined", kChatGermanRoomId).isFault);
  // The poll in flight names the rooms of before the change; its answer passes the known id
  // over the new message, so it carries the message too.
  const std::string answer = Poll(Known(before, kEnglish));
  EXPECT_NE(answer.find(R"("r":[{"r":12,"t":4,"m":[{"i":)"), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"("m":"joined")"), std::string::npos);
  // A fresh copy counts the joined message as known, so the same message is not delivered a second
  // time.
  const std::string after = Poll(Known(Chat(), kGerman));
  EXPECT_EQ(after.find(R"("joined")"), std::string::npos) << "once only";
}

TEST_F(ChatRulesTest, TheWorldListsASecondEnglishRoomThePlayerChangesToAndBackFrom) {
  // Shares type 3 with the first English room and differs by id, so rooms must be told apart by
  // the whole key and not by type.
  constexpr char kSecondEnglish[] = R"({"i":13,"t":3})";
  const std::string first = Poll("{}");
  EXPECT_NE(first.find(R"({"i":11,"t":3,)"), std::string::npos) << first;
  EXPECT_NE(first.find(R"({"i":13,"t":3,)"), std::string::npos) << first;
  const GameReply changed = handlers.Handle(Request(
      "Chat.ChangeRoom", R"({"o":)" + std::string(kEnglish) + R"(,"n":)" + kSecondEnglish + "}"));
  ASSERT_FALSE(changed.isFault) << changed.json;
  EXPECT_NE(changed.json.find("Quieter here"), std::string::npos) << changed.json;
  // The new room takes the place of the old one at index 1 instead of being added, so the player
  // stays in a single regional room.
  EXPECT_EQ(Kept().Chat.AvailableRooms[1],
            (ChatRoomKey{kChatSecondEnglishRoomId, kChatEnglishRoomType}));
  ASSERT_FALSE(Send("here now", kChatSecondEnglishRoomId).isFault);
  EXPECT_EQ(Send("x", kChatEnglishRoomId).faultCode, 2001) << "the first room was left";
  const GameReply back = handlers.Handle(Request(
      "Chat.ChangeRoom", R"({"o":)" + std::string(kSecondEnglish) + R"(,"n":)" + kEnglish + "}"));
  ASSERT_FALSE(back.isFault) << back.json;
  // Like the change before it, this one answers with the messages of the room being joined, so the
  // client need not poll to fill it.
  EXPECT_NE(back.json.find("The hogs are back"), std::string::npos) << back.json;
}

TEST_F(ChatRulesTest, EachStartOfTheServerBeginsANewSessionOverTheKeptRooms) {
  Send("kept");
  const ChatWorld before = Chat();
  // Constructing handlers over the same world is what counts as a start. The session goes up by
  // one while the messages stay, so a client that polls with the old session is sent the kept
  // messages again.
  GameHandlers restarted(world);
  const ChatWorld after = Chat();
  EXPECT_EQ(after.SessionId, before.SessionId + 1);
  EXPECT_EQ(after.Rooms[1].Messages.size(), before.Rooms[1].Messages.size());
}

TEST_F(ChatRulesTest, ARoomChangeMovesThePlayerAndIsRefusedByTheChatCodes) {
  Send("hi");
  const GameReply changed = handlers.Handle(
      Request("Chat.ChangeRoom", R"({"o":)" + std::string(kEnglish) + R"(,"n":)" + kGerman + "}"));
  // Nobody has written in the German room yet, so the list of messages is empty but present.
  EXPECT_EQ(changed.json, R"({"m":[]})");
  const PlayerChatSection player = Kept().Chat;
  ASSERT_EQ(player.AvailableRooms.size(), 2u);
  EXPECT_EQ(player.AvailableRooms[1], (ChatRoomKey{kChatGermanRoomId, kChatGermanRoomType}));
  const GameReply back = handlers.Handle(
      Request("Chat.ChangeRoom", R"({"o":)" + std::string(kGerman) + R"(,"n":)" + kEnglish + "}"));
  EXPECT_NE(back.json.find(R"("m":"hi")"), std::string::npos) << "the joined room's messages";

  struct Case {
    const char* name;
    std::string input;
    int32_t code;
  };
  // The player is back in the map and English rooms here. Code 2001 covers a room that was not
  // joined or does not exist, 2002 a swap between rooms of different kinds, and 2003 a target the
  // player is already in.
  for (const Case& c : {
           Case{"a room the player is not in",
                R"({"o":)" + std::string(kGerman) + R"(,"n":)" + kEnglish + "}", 2001},
           Case{"an unknown room", R"({"o":)" + std::string(kEnglish) + R"(,"n":{"i":99,"t":5}})",
                2001},
           Case{"the map room for a regional one",
                R"({"o":)" + std::string(kEnglish) + R"(,"n":)" + kMap + "}", 2002},
           Case{"a room the player is in", R"({"o":)" + std::string(kMap) + R"(,"n":)" + kMap + "}",
                2003},
       }) {
    SCOPED_TRACE(c.name);
    const GameReply refused = handlers.Handle(Request("Chat.ChangeRoom", c.input));
    EXPECT_TRUE(refused.isFault);
    EXPECT_EQ(refused.faultCode, c.code) << refused.json;
  }
  EXPECT_EQ(Send("x", kChatGermanRoomId).faultCode, 2001) << "only to a room the player is in";
}

TEST_F(ChatRulesTest, OnlyAModeratorBansAndABannedPlayersMessageIsRefusedWithTheBan) {
  // An account without the moderator flag, signed in like any other, so the two faults below come
  // from the missing flag and not from a bad session.
  const Account plain = AddModerator(false);
  const std::string ban = R"({"i":)" + std::to_string(account.Id) + R"(,"m":30,"r":"flood"})";
  EXPECT_TRUE(handlers.Handle(As(plain, "BanManager.BanInChat", ban)).isFault);
  EXPECT_TRUE(handlers.Handle(As(plain, "GetBanInfoModerator", "{}")).isFault);

  const Account moderator = AddModerator(true);
  const size_t held = Chat().Rooms[1].Messages.size();
  EXPECT_EQ(handlers.Handle(As(moderator, "BanManager.BanInChat", ban)).json, R"({"s":1})");
  const GameReply refused = Send("hello");
  EXPECT_NE(refused.json.find(R"("s":0)"), std::string::npos) << refused.json;
  EXPECT_NE(refused.json.find(R"("r":"flood")"), std::string::npos);
  // The ban's "m" is in minutes: 30 becomes 30 * 60,000 = 1,800,000 ms after kStartMs, and the
  // refusal reports that end time.
  EXPECT_NE(refused.json.find(R"("b":)" + std::to_string(kStartMs + 30 * 60'000)),
            std::string::npos);
  // The refused message is not stored, and no traveller's answer follows it.
  EXPECT_EQ(Chat().Rooms[1].Messages.size(), held);
  // Asks about two rooms at once. The ban shows for 11, which the player is in, while 12 answers
  // with an empty reason and an end of 0.
  const GameReply info = handlers.Handle(
      Request("GetBanInfo", R"({"r":[)" + std::string(kEnglish) + "," + kGerman + "]}"));
  EXPECT_NE(info.json.find(R"("11":{"r":"flood")"), std::string::npos) << info.json;
  EXPECT_NE(info.json.find(R"("12":{"r":"","b":0})"), std::string::npos);

  EXPECT_EQ(handlers
                .Handle(As(moderator, "BanManager.UnbanInChat",
                           R"({"i":)" + std::to_string(account.Id) + "}"))
                .json,
            R"({"s":1})");
  // Lifting the ban takes effect at once, without waiting for its 30 minutes to pass.
  EXPECT_EQ(Send("hello").json, R"({"s":1})");
}

TEST_F(ChatRulesTest, AModeratorBansANeighbourInEveryPublicRoomAndLiftsIt) {
  const Account moderator = AddModerator(true);
  EXPECT_EQ(
      handlers.Handle(As(moderator, "BanManager.BanInChat", R"({"i":9001,"m":60,"r":"spam"})"))
          .json,
      R"({"s":1})");
  // A copy from while the ban holds, so the checks on it are not affected by the unban further
  // down.
  const ChatWorld banned = Chat();
  size_t publicRooms = 0;
  for (const ChatRoomRecord& room : banned.Rooms) {
    // Type 100 is an alliance's room, which a moderator's ban does not cover.
    if (room.Key.Type == 100) continue;
    ++publicRooms;
    EXPECT_EQ(std::count_if(banned.Bans.begin(), banned.Bans.end(),
                            [&](const ChatBanRecord& ban) {
                              return ban.AccountId == 9001 && ban.RoomId == room.Key.Id &&
                                     ban.Until == kStartMs + 60 * 60'000 && ban.Reason == "spam";
                            }),
              1)
        << room.Key.Id;
  }
  // With exactly one match per public room above, equal totals rule out a ban left on any other
  // room or account.
  EXPECT_EQ(banned.Bans.size(), publicRooms);
  // The moderator's query finds the ban in the map room.
  const GameReply info = handlers.Handle(
      As(moderator, "GetBanInfoModerator", R"({"u":9001,"r":[)" + std::string(kMap) + "]}"));
  // In this reply "u" is the end time and "b" a 0/1 flag, whereas the player's own GetBanInfo puts
  // the end time in "b".
  EXPECT_NE(info.json.find(R"("1":{"r":"spam","u":)" + std::to_string(kStartMs + 60 * 60'000) +
                           R"(,"b":1})"),
            std::string::npos)
      << info.json;
  EXPECT_EQ(handlers.Handle(As(moderator, "BanManager.UnbanInChat", R"({"i":9001})")).json,
            R"({"s":1})");
  // One unban removes the records of all rooms together.
  EXPECT_TRUE(Chat().Bans.empty());
  // Nobody the world knows: nothing banned.
  EXPECT_EQ(
      handlers.Handle(As(moderator, "BanManager.BanInChat", R"({"i":424242,"m":60,"r":"x"})")).json,
      R"({"s":0})");
}

TEST_F(ChatRulesTest, AMessageInAnotherPlayersNameOrTooLongIsRefused) {
  const size_t held = Chat().Rooms[1].Messages.size();
  // The request is signed by the fixture's account but names 424242 as the writer in "u", and that
  // mismatch must be refused.
  GameRequest forged = Request("ChatSendMessage", R"({"r":11,"u":424242,"m":"hi"})");
  EXPECT_TRUE(handlers.Handle(forged).isFault);
  // One character over the limit is the shortest text that has to be refused.
  EXPECT_EQ(Send(std::string(kChatMaxTextLength + 1, 'a')).faultCode, 2000);
  // Neither attempt reached the room, so the count is the one taken at the start.
  EXPECT_EQ(Chat().Rooms[1].Messages.size(), held);
}

TEST_F(ChatRulesTest, AnAlliancesMembersAloneAreInItsRoomWhichNoRoomChangeReaches) {
  // Reads the player's revision anew for each call, because an accepted command moves it on and a
  // fixed number would soon be out of date.
  const auto command = [&](const std::string& method, const std::string& input) {
    return handlers.Handle(
        Request(method, R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + "}"));
  };
  const ChatRoomKey room = AllianceChatRoom(77);
  const std::string roomJson = json::ToJsonStr(room);
  ASSERT_FALSE(command("Alliance.Join", R"({"a":77})").isFault);
  EXPECT_EQ(Kept().Chat.AvailableRooms.size(), 2u) << "an invited player has no alliance room";
  // Joining leaves the player invited. It is this later command that settles the membership and
  // adds the room, so the reply has to carry the player's full state for the client to learn of
  // it.
  const test::StandInReplyRecord settled = Read(command("ConfirmActivity", "{}"));
  EXPECT_TRUE(settled.FullReason) << "the room comes with the membership, whole";
  ASSERT_EQ(Kept().Chat.AvailableRooms.size(), 3u);
  EXPECT_EQ(Kept().Chat.AvailableRooms.back(), room);
  EXPECT_FALSE(Read(command("ConfirmActivity", "{}")).FullReason) << "settled once";

  EXPECT_EQ(Send("for the alliance", room.Id).json, R"({"s":1})");
  // Names no room at all, yet the alliance's messages arrive, because membership decides what is
  // sent and not the list in the request.
  const std::string own = Poll(R"({"s":0,"i":0,"t":0,"r":[]})");
  EXPECT_NE(own.find(R"({"r":)" + std::to_string(room.Id) + R"(,"t":100,"m":[{"i":)"),
            std::string::npos)
      << own;
  EXPECT_EQ(own.find(R"("i":)" + std::to_string(room.Id) + R"(,"t":100,"r")"), std::string::npos)
      << "no descriptor: the room is joined by membership alone";

  // Another player of the world reads and writes nothing there, by any name of the room.
  const Account other = AddModerator(true);
  const GameReply foreignSend =
      handlers.Handle(As(other, "ChatSendMessage",
                         R"({"r":)" + std::to_string(room.Id) + R"(,"u":)" +
                             std::to_string(other.Id) + R"(,"m":"let me in"})"));
  EXPECT_EQ(foreignSend.faultCode, 2001) << foreignSend.json;
  // Asks once by the true key and once by the same id under the English room's type, so a check on
  // the type alone would let the second one through.
  for (const std::string& asked : {roomJson, R"({"i":)" + std::to_string(room.Id) + R"(,"t":3})"}) {
    const GameReply polled = handlers.Handle(
        As(other, "AutoRefresh", R"({"chat":{"s":0,"i":0,"t":0,"r":[)" + asked + "]}}"));
    EXPECT_EQ(polled.json.find("for the alliance"), std::string::npos) << asked;
  }
  // A moderator's ban covers the public rooms only.
  ASSERT_FALSE(handlers
                   .Handle(As(other, "BanManager.BanInChat",
                              R"({"i":)" + std::to_string(account.Id) + R"(,"r":"flood"})"))
                   .isFault);
  // The player banned just above can still write here, since the ban is held against public rooms.
  EXPECT_EQ(Send("still here", room.Id).json, R"({"s":1})");

  // Covers both directions, out of the alliance room into a regional one and from a regional one
  // into it.
  for (const std::string& change :
       {R"({"o":)" + roomJson + R"(,"n":)" + kGerman + "}",
        R"({"o":)" + std::string(kEnglish) + R"(,"n":)" + roomJson + "}"}) {
    EXPECT_EQ(handlers.Handle(Request("Chat.ChangeRoom", change)).faultCode, 2001) << change;
  }

  // Leaving the alliance takes the room away at the next request; the room stays the alliance's.
  ASSERT_FALSE(handlers.Handle(Request("Alliance.Leave", R"({"a":77})")).isFault);
  // Leaving does not change the room list by itself; as with joining, the next command settles it
  // and answers with the full state.
  EXPECT_TRUE(Read(command("ConfirmActivity", "{}")).FullReason);
  EXPECT_EQ(Kept().Chat.AvailableRooms.size(), 2u);
  EXPECT_EQ(Send("gone", room.Id).faultCode, 2001);
  const ChatWorld chat = Chat();
  // The player lost access, but the room remains in the world's list with its key unchanged.
  EXPECT_TRUE(std::any_of(chat.Rooms.begin(), chat.Rooms.end(),
                          [&](const ChatRoomRecord& held) { return held.Key == room; }));
}

}  // namespace
}  // namespace local_server
