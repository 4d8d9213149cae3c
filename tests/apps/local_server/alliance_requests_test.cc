// The alliance fetches and the long poll's alliance part as the client reads them: the world's
// alliance by "Alliance.Get" and "Alliance.Visit" with its members' public records, the faults,
// and the revision alone or the whole data in the long poll.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/local_server/game_handlers.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Sends fetch, visit and long-poll requests to the handlers and reads the JSON answers back
// through the client's own output types, so a field written under a wrong key shows up as missing.
// The tests change no alliance: they rely on the world holding alliance 77 at revision 1, with
// members 9002 and 9001, and no alliance 88. The fetch and the visit are compared with each other,
// while the long poll is driven through Poll with different known revisions.
class AllianceRequestsTest : public test::StandInPlayerFixture {
 protected:
  GameReply Poll(const std::string& alliancePart) {
    // "r" here is the player's own revision, read fresh from the kept state. The alliance's
    // revision travels separately inside the "alliance" member, which is left out entirely when
    // the argument is empty.
    const std::string body = R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":{})" +
                             (alliancePart.empty() ? "" : R"(,"alliance":)" + alliancePart) + "}";
    return handlers.Handle(Request("AutoRefresh", body));
  }
};

TEST_F(AllianceRequestsTest, GetAndVisitAnswerTheAllianceWithItsMembersNotes) {
  const GameReply got = handlers.Handle(Request("Alliance.Get", R"({"i":77})"));
  ASSERT_FALSE(got.isFault) << got.json;
  const auto get = json::FromJsonStr<game::GetAllianceOut>(got.json);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->AllianceId, 77);
  EXPECT_FALSE(get->Name.empty());
  ASSERT_TRUE(get->AllianceGameData);
  ASSERT_TRUE(get->AllianceGameData->MembershipData);
  ASSERT_TRUE(get->AllianceGameData->Missions) << "a full refresh needs its missions part";
  ASSERT_TRUE(get->AllianceGameData->MembershipData->Members);
  const auto& members = *get->AllianceGameData->MembershipData->Members;
  ASSERT_EQ(members.size(), 2u);
  // The leader comes first although 9001 is the lower id, so the list is not sorted by id.
  EXPECT_EQ(members[0]->UserId, 9002);
  EXPECT_EQ(members[0]->Rank, game::AllianceMemberRankId::Leader);
  EXPECT_EQ(members[1]->Rank, game::AllianceMemberRankId::Member);
  ASSERT_TRUE(get->UserNotes);
  ASSERT_FALSE(get->UserNotes->empty());
  for (const auto& note : *get->UserNotes) {
    // The notes may describe members of this alliance alone; the check allows either member and
    // does not fix their order.
    EXPECT_TRUE(note->Id == 9001 || note->Id == 9002) << note->Id;
  }

  const GameReply visited = handlers.Handle(Request("Alliance.Visit", R"({"a":77})"));
  ASSERT_FALSE(visited.isFault) << visited.json;
  const auto visit = json::FromJsonStr<game::VisitAllianceOut>(visited.json);
  ASSERT_TRUE(visit && visit->GameData);
  EXPECT_EQ(visit->Name, get->Name);
  // Both answers must come from the same alliance state, so name and revision have to agree
  // between the two requests.
  EXPECT_EQ(visit->GameData->Revision, get->AllianceGameData->Revision);
}

TEST_F(AllianceRequestsTest, AnUnknownAllianceOrAnUnreadableRequestIsAFault) {
  // 906 means that no alliance was found, also when the id came under a key the request does not
  // read. An id of the wrong JSON type fails earlier, while the body is read, and gives code 0.
  const struct {
    const char* method;
    const char* body;
    int32_t code;
  } cases[] = {
      {"Alliance.Get", R"({"i":88})", 906},
      {"Alliance.Visit", R"({"a":88})", 906},
      {"Alliance.Visit", R"({"i":77})", 906},  // the visit names its alliance "a"
      {"Alliance.Get", R"({"i":"x"})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.body);
    const GameReply reply = handlers.Handle(Request(c.method, c.body));
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
  }
}

TEST_F(AllianceRequestsTest, TheLongPollCarriesTheRevisionOrTheWholeAllianceWhenBehind) {
  // Gives the alliance part of a poll's answer, or nothing when the answer has none. The fault
  // check inside keeps a refused poll from passing as one without the part.
  const auto alliance = [](const GameReply& reply) {
    EXPECT_FALSE(reply.isFault) << reply.json;
    auto read = json::FromJsonStr<game::AutoRefreshOutput>(reply.json);
    return read ? read->AllianceRefresh : std::nullopt;
  };
  // The world's alliance is at revision 1, so a client that knows 0 is behind and gets name and
  // data along with the revision; one that knows 1 gets the number.
  const auto behind = alliance(Poll(R"({"i":77,"r":0})"));
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->AllianceRevision, 1);
  ASSERT_TRUE(behind->AllianceGameData);
  EXPECT_FALSE(behind->Name.value_or("").empty());

  const auto current = alliance(Poll(R"({"i":77,"r":1})"));
  ASSERT_TRUE(current);
  EXPECT_EQ(current->AllianceRevision, 1);
  EXPECT_FALSE(current->AllianceGameData) << "a current client gets the revision alone";

  EXPECT_FALSE(alliance(Poll(R"({"i":88,"r":0})"))) << "no such alliance: no part";
  EXPECT_FALSE(alliance(Poll(""))) << "a poll without the part gets none";
}

}  // namespace
}  // namespace local_server
