// The stand-in's social world as a new player meets it: the three alliances beside the player's
// (open, closed, full) with their leaders' notes, the closed one's invitation at the first
// sign-in, the search's fixed order across pages, and the traveller's answers in the public rooms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/chat_rules.h"
#include "apps/local_server/game_handlers.h"
#include "apps/local_server/world.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Input for Alliance.Create. The two adjacent literals join into one JSON object, so the comma
// that ends the first has to stay.
constexpr const char* kPinewatch =
    R"({"n":"Pinewatch","s":"PNW","d":"Ours","c":"en","f":{"b":1,"n":2,"v":3,"q":4},"j":true,)"
    R"("r":1})";

class AllianceWorldTest : public test::StandInPlayerFixture {
 protected:
  // Sends the input under "o" with the player's kept revision under "r": at revision 5, {"i":78}
  // goes out as {"r":5,"o":{"i":78}}. The revision is read anew on each call, so commands can
  // follow one another without the test tracking it.
  GameReply Command(const std::string& method, const std::string& input) {
    return handlers.Handle(
        Request(method, R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + "}"));
  }
  // Gives the ids in the order of the reply, which the order test relies on. A fault is reported
  // with EXPECT, since gtest's ASSERT macros can't stand in a method that returns a value. A reply
  // without a list gives an empty vector.
  std::vector<int64_t> Found(const std::string& body) {
    const GameReply reply = handlers.Handle(Request("Alliance.Find", body));
    EXPECT_FALSE(reply.isFault) << reply.json;
    const auto read = json::FromJsonStr<game::FindAlliancesOut>(reply.json);
    std::vector<int64_t> ids;
    if (read && read->FoundAlliances) {
      for (const auto& item : *read->FoundAlliances) ids.push_back(item.AllianceId);
    }
    return ids;
  }
  // Returns the messages by value, so a test can hold a list from before a call and compare it
  // with one from after.
  std::vector<ChatMessageRecord> Messages(int64_t roomId) {
    return world.Read([roomId](const World& w) {
      for (const ChatRoomRecord& room : w.Chat.Rooms) {
        if (room.Key.Id == roomId) return room.Messages;
      }
      // Both returns of the lambda must deduce one type, so the empty vector is spelled out. An
      // unknown room therefore reads like a room without messages.
      return std::vector<ChatMessageRecord>{};
    });
  }
};

TEST_F(AllianceWorldTest, ANewWorldHoldsAnOpenAClosedAndAFullAllianceEachLedByANeighbour) {
  struct Case {
    int64_t id;
    const char* name;
    const char* shortName;
    int64_t leader;
    bool open;
    bool freePlaces;
  };
  // Being open and having room are separate: 78 has free places but takes no new members by its
  // setting, while 79 is open with no place left.
  const Case cases[] = {{77, "Birchwood", "BRW", 9002, true, true},
                        {78, "Elm Hollow", "ELM", 9005, false, true},
                        {79, "Fir Guard", "FIR", 9006, true, false}};
  // Built directly rather than taken from the fixture, so nothing done to the fixture's world can
  // show in these checks.
  const World fresh = NewWorld();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AllianceRecord* alliance = FindAlliance(fresh.Alliances, c.id);
    ASSERT_NE(alliance, nullptr);
    EXPECT_EQ(alliance->Name, c.name);
    const AllianceDataRecord& data = alliance->Data;
    EXPECT_EQ(data.AppearanceData.ShortName, c.shortName);
    EXPECT_EQ(data.AppearanceData.Language, "en");
    const AllianceMembershipRecord& membership = data.MembershipData;
    // Must stop the test on an empty list, as front() on it is undefined.
    ASSERT_FALSE(membership.Members.empty());
    EXPECT_EQ(membership.Members.front().UserId, c.leader) << "the leader first";
    EXPECT_EQ(membership.Members.front().Rank, alliance_ranks::kLeader);
    EXPECT_EQ(membership.NewMembersEnabled, c.open);
    // The unsigned size becomes signed before it meets the limit. The comparison is strict: a
    // member count equal to the limit means no free place.
    EXPECT_EQ(static_cast<int32_t>(membership.Members.size()) < membership.MembersLimit,
              c.freePlaces);
    const Neighbour* leader = FindNeighbour(fresh.Neighbours, c.leader);
    ASSERT_NE(leader, nullptr) << "the leader's note";
    EXPECT_EQ(leader->Note.AllianceId, c.id);
    // Every member is a neighbour whose note names the alliance.
    for (const AllianceMemberRecord& member : membership.Members) {
      const Neighbour* note = FindNeighbour(fresh.Neighbours, member.UserId);
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(note->Note.AllianceId, c.id);
    }
  }
  // Elm and Fir show no camp on the map.
  EXPECT_FALSE(FindNeighbour(fresh.Neighbours, 9005)->Note.SectorPosition);
  EXPECT_FALSE(FindNeighbour(fresh.Neighbours, 9006)->Note.SectorPosition);
}

TEST_F(AllianceWorldTest, TheClosedAllianceInvitesANewPlayerOnceAtItsFirstSignIn) {
  // The test sends no sign-in of its own before this check, so the invitation has to be in the
  // kept state already.
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.Alliance);
  ASSERT_EQ(kept.Alliance->Invitations.size(), 1u);
  EXPECT_EQ(kept.Alliance->Invitations[0].AllianceId, 78);
  EXPECT_EQ(kept.Alliance->Invitations[0].InviterUserId, 9005);
  Read(Command("Alliance.DeclineInvitation", R"({"i":78})"));
  // Kept() is called again because the copy above was taken before the decline.
  EXPECT_TRUE(Kept().Alliance->Invitations.empty());

  // A later sign-in invites no more.
  ASSERT_FALSE(handlers.Handle(Request("SignIn", "{}")).isFault);
  EXPECT_TRUE(Kept().Alliance->Invitations.empty());
  // An invitation is recorded on two sides, the player's state and the alliance's membership data,
  // so the alliance's side must be empty as well.
  world.Read([](const World& w) {
    EXPECT_TRUE(FindAlliance(w.Alliances, 78)->Data.MembershipData.Invitations.empty());
  });
}

TEST_F(AllianceWorldTest, TheSearchMatchesEitherNameInAnyCaseAndPagesInOneFixedOrder) {
  // The three queries match the start of a name, a short name and a word inside a name, each in
  // another case than the stored text.
  EXPECT_EQ(Found(R"({"n":"birch","p":0,"c":10})"), std::vector<int64_t>{77});
  EXPECT_EQ(Found(R"({"n":"brw","p":0,"c":10})"), std::vector<int64_t>{77});
  EXPECT_EQ(Found(R"({"n":"HOLLOW","p":0,"c":10})"), std::vector<int64_t>{78});

  // Adds a fourth alliance, so that pages of three leave a remainder.
  Read(Command("Alliance.Create", kPinewatch));
  // The most members first (Birchwood's two), then by id.
  const std::vector<int64_t> all = Found(R"({"p":0,"c":10})");
  ASSERT_EQ(all.size(), 4u);
  // The new alliance's id isn't known beforehand, so the last place is filled from the answer
  // itself; what is pinned down is the first three.
  EXPECT_EQ(all, (std::vector<int64_t>{77, 78, 79, all.back()}));
  // Pages follow the same order.
  std::vector<int64_t> paged;
  // "p" counts alliances to skip, not pages: 0 gives the first three and 3 gives the remaining
  // one.
  for (int32_t from = 0; from < 4; from += 3) {
    for (int64_t id : Found(R"({"p":)" + std::to_string(from) + R"(,"c":3})")) {
      paged.push_back(id);
    }
  }
  EXPECT_EQ(paged, all);
  // Starting right at the count, 4, is answered with an empty list and no fault, which Found would
  // report.
  EXPECT_TRUE(Found(R"({"p":4,"c":3})").empty());
}

TEST_F(AllianceWorldTest, TheTravellerAnswersOnceInThePublicRoomsAndNeverInAnAlliancesRoom) {
  // A new world's map and English rooms hold the neighbours' messages.
  for (int64_t room : {kChatMapRoomId, kChatEnglishRoomId}) {
    SCOPED_TRACE(room);
    const std::vector<ChatMessageRecord> held = Messages(room);
    std::vector<int64_t> senders;
    for (const ChatMessageRecord& message : held) senders.push_back(message.UserId);
    EXPECT_EQ(senders.size(), 3u);
    EXPECT_NE(std::find(senders.begin(), senders.end(), 9004), senders.end());
  }

  for (int64_t room : {kChatMapRoomId, kChatEnglishRoomId}) {
    SCOPED_TRACE(room);
    // The count marks where the new messages begin: with three held, after[3] is the player's
    // message and after[4] the traveller's.
    const size_t before = Messages(room).size();
    ASSERT_FALSE(
        handlers
            .Handle(Request("ChatSendMessage", R"({"r":)" + std::to_string(room) + R"(,"u":)" +
                                                   std::to_string(account.Id) + R"(,"m":"Hello"})"))
            .isFault);
    const std::vector<ChatMessageRecord> after = Messages(room);
    // Both indexes used below exist only if exactly two messages were added, so a wrong size has
    // to end the test here.
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after[before].UserId, account.Id);
    EXPECT_EQ(after[before + 1].UserId, 9004);
    EXPECT_EQ(after[before + 1].UserName, "Dune");
    EXPECT_EQ(after[before + 1].Id, after[before].Id + 1);
  }

  // In the player's alliance's room the player talks alone.
  Read(Command("Alliance.Create", kPinewatch));
  Read(Command("ConfirmActivity", "{}"));
  const PlayerState kept = Kept();
  // Checks both optionals before the next line dereferences them.
  ASSERT_TRUE(kept.Alliance && kept.Alliance->AllianceId);
  const int64_t allianceRoom = AllianceChatRoom(*kept.Alliance->AllianceId).Id;
  ASSERT_FALSE(handlers
                   .Handle(Request("ChatSendMessage", R"({"r":)" + std::to_string(allianceRoom) +
                                                          R"(,"u":)" + std::to_string(account.Id) +
                                                          R"(,"m":"Ours"})"))
                   .isFault);
  const std::vector<ChatMessageRecord> ours = Messages(allianceRoom);
  // The new alliance's room starts empty, so a single message means that nobody answered.
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].UserId, account.Id);
}

TEST_F(AllianceWorldTest, TheNotesQueriesAnswerThePlayersOwnRecordWithItsAlliance) {
  // A leader's own member row reads the player's record: the queries hold the world's players
  // beside the neighbours.
  Read(Command("Alliance.Create", kPinewatch));
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.Alliance && kept.Alliance->AllianceId);
  const std::string id = std::to_string(account.Id);
  const std::string alliance = std::to_string(*kept.Alliance->AllianceId);
  // The same player is asked for by user id, by social id and through the second method. A braced
  // list needs one element type, and each pair here comes out as a C string with a std::string.
  for (const auto& [method, body] :
       {std::pair{"GetUserNotes", R"({"u":[)" + id + "]}"},
        std::pair{"GetUserNotes", R"({"s":[")" + account.SocialId() + R"("]})"},
        std::pair{"Notes.GetNotes", R"({"u":[)" + id + "]}"}}) {
    SCOPED_TRACE(body);
    const GameReply reply = handlers.Handle(Request(method, body));
    ASSERT_FALSE(reply.isFault) << reply.json;
    // The comma after the id closes the number; without it, id 7 would also be found in "i":70.
    EXPECT_NE(reply.json.find(R"({"i":)" + id + ","), std::string::npos) << reply.json;
    EXPECT_NE(reply.json.find(R"("a":")" + kept.Hero.Name + R"(")"), std::string::npos);
    EXPECT_NE(reply.json.find(R"("c":)" + alliance), std::string::npos) << reply.json;
  }
}

}  // namespace
}  // namespace local_server
