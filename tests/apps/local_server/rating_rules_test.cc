// The stand-in's ratings: tops ranked from the world's points, places from 0, the listed players'
// notes, the sign-in's own ratings and record holders, last week's tops as the world's first
// sign-in fixed them, and the player's own points.

#include "apps/local_server/rating_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/world.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

constexpr int64_t kRatingTestDayMs = 24LL * 60 * 60 * 1000;

class RatingRulesTest : public test::StandInPlayerFixture {
 protected:
  std::string Ask(const std::string& method, const std::string& body) {
    const GameReply reply = handlers.Handle(Request(method, body));
    EXPECT_FALSE(reply.isFault) << reply.json;
    return reply.json;
  }
};

TEST_F(RatingRulesTest, ATopIsRankedByPointsWithTheListedPlayersNotes) {
  // Wood: Cedar 200, Ash 120, Birch 80, then the player, the traveller, Elm and Fir with none.
  const std::string first = Ask("Rating.GetTop", R"({"t":1,"r":0,"u":0,"p":-1,"m":0,"c":2})");
  EXPECT_EQ(first.rfind(R"({"t":[{"u":9003,"p":200},{"u":9001,"p":120}],"d":[],"p":0,"u":[)"
                        R"({"i":9003,)",
                        0),
            0u)
      << first;
  EXPECT_NE(first.find(R"(},{"i":9001,)"), std::string::npos);
  const std::string page = Ask("Rating.GetTop", R"({"t":1,"r":0,"u":9001,"m":1,"c":5})");
  EXPECT_EQ(page.rfind(R"({"t":[{"u":9002,"p":80},{"u":)" + std::to_string(account.Id) +
                           R"(,"p":0},{"u":9004,"p":0},{"u":9005,"p":0},{"u":9006,"p":0}],)"
                           R"("d":[],"p":2,"u":[{"i":9002)",
                       0),
            0u)
      << page;
  EXPECT_TRUE(handlers.Handle(Request("Rating.GetTop", "[1")).isFault);
}

TEST_F(RatingRulesTest, AUsersRatingsCarryTheirPointsAndPlacesFromZero) {
  const std::string ash = Ask("Rating.GetUserRatingsWithPosition", "9001");
  // Last week Ash was second in wood and took no part in stone.
  EXPECT_EQ(ash.rfind(R"({"a":{"o":110,"a":1,"n":120,"e":1,"p":120,"l":1},)"
                      R"("d":{"o":0,"a":2147483647,"n":40,"e":1)",
                      0),
            0u)
      << ash;
  const std::string found = Ask("Rating.FindUser", R"({"r":1,"u":9002,"c":1})");
  EXPECT_NE(found.find(R"("1":{"t":[{"u":9002,"p":80}],"p":2})"), std::string::npos) << found;
  const std::string juniors = Ask("Rating.GetTopJuniors", R"({"p":0})");
  EXPECT_EQ(juniors.find(R"("u":9003)"), std::string::npos) << "Cedar is no junior";
  EXPECT_NE(juniors.find(R"("1":[{"u":9001,"p":120},{"u":9002,"p":80})"), std::string::npos);
}

TEST_F(RatingRulesTest, TheSignInCarriesTheOwnRatingsAndTheRecordHolders) {
  const std::string signIn = handlers.Handle(Request("SignIn", "{}")).json;
  EXPECT_NE(signIn.find(R"("z":{"a":{"o":0,"a":2147483647,"n":0,"e":3,)"), std::string::npos)
      << signIn;
  // Birch's first place in wood, three days before the world's first sign-in.
  EXPECT_NE(signIn.find(R"("rr":{"d":{"1":{"1":{"i":9002,"n":1,"d":)" +
                        std::to_string(kStartMs - 3 * kRatingTestDayMs) + "}}}}"),
            std::string::npos)
      << signIn;
  EXPECT_NE(signIn.find(R"("z":{"e":1})"), std::string::npos) << "the ratings switched on";
}

TEST_F(RatingRulesTest, LastWeeksTopsAreFixedAtTheFirstSignInWithThePlacesInTheNotes) {
  // Wood: Birch, Ash, Cedar; the other activities had no one.
  EXPECT_EQ(
      Ask("Rating.GetTop", R"({"t":1,"r":2,"u":0,"m":0,"c":30})")
          .rfind(R"({"t":[{"u":9002,"p":150},{"u":9001,"p":110},{"u":9003,"p":90}],"d":[],"p":0,)",
                 0),
      0u);
  EXPECT_EQ(Ask("Rating.GetTop", R"({"t":2,"r":2,"u":0,"m":0,"c":30})")
                .rfind(R"({"t":[],"d":[],"p":0,"u":[]})", 0),
            0u);
  // Cedar, level 4 now, was last week's one junior in wood.
  const std::string juniors = Ask("Rating.GetTopJuniors", R"({"p":2})");
  EXPECT_EQ(juniors.rfind(R"({"l":{"1":[{"u":9003,"p":90}],"2":[],)", 0), 0u) << juniors;

  // Each place in its holder's note, a day before the fix; Cedar's junior place too.
  const int64_t placed = kStartMs - kRatingTestDayMs;
  world.Read([placed](const World& w) {
    EXPECT_EQ(w.LastWeekRatingsAt, kStartMs);
    int32_t place = 1;
    for (int64_t id : {9002, 9001, 9003}) {
      SCOPED_TRACE(id);
      const NeighbourNote& note = FindNeighbour(w.Neighbours, id)->Note;
      ASSERT_TRUE(note.RatingPlaces && note.RatingPlaces->ContainsKey(1));
      const std::vector<RatingPlaceRecord>& wood = (*note.RatingPlaces)[1];
      ASSERT_EQ(wood.size(), 1u);
      EXPECT_EQ(wood[0].Date, placed);
      EXPECT_EQ(wood[0].Place, place++);
      EXPECT_EQ(note.Revision, 2) << "a changed note is a new revision";
    }
    const NeighbourNote& cedar = FindNeighbour(w.Neighbours, 9003)->Note;
    ASSERT_TRUE(cedar.JuniorRatingPlaces);
    EXPECT_EQ((*cedar.JuniorRatingPlaces)[1][0].Place, 1);
    EXPECT_FALSE(FindNeighbour(w.Neighbours, 9004)->Note.RatingPlaces);
  });
  EXPECT_NE(Ask("Rating.GetTop", R"({"t":1,"r":2,"u":0,"m":0,"c":1})")
                .find(R"("r":{"1":[{"d":)" + std::to_string(placed) + R"(,"p":1}]})"),
            std::string::npos)
      << "the top's notes carry the places";

  // A later sign-in, a day on, keeps the week as it was fixed.
  clock.Advance(base::Ticks{kRatingTestDayMs * base::TicksPerMillisecond});
  ASSERT_FALSE(handlers.Handle(Request("SignIn", "{}")).isFault);
  world.Read([](const World& w) {
    EXPECT_EQ(w.LastWeekRatingsAt, kStartMs);
    EXPECT_EQ(FindNeighbour(w.Neighbours, 9002)->Note.Revision, 2);
  });
}

TEST_F(RatingRulesTest, ThisWeeksPointsCountThePlayersOwnWoodAndStone) {
  world.Change([](World& w) {
    PlayerState& player = *w.Accounts.front().Player;
    TrackRatingEvent(player, TrackedEvent::Of(TrackedEventKind::Collected, 3, 90));
    TrackRatingEvent(player, TrackedEvent::Of(TrackedEventKind::Collected, 3, 10));
    TrackRatingEvent(player, TrackedEvent::Of(TrackedEventKind::Collected, 6, 7));
    // Neither another item nor another kind of event counts.
    TrackRatingEvent(player, TrackedEvent::Of(TrackedEventKind::Collected, 50001, 5));
    TrackRatingEvent(player, TrackedEvent::Of(TrackedEventKind::Crafted, 3, 5));
  });
  const std::string id = std::to_string(account.Id);
  // Wood: Cedar 200, Ash 120, the player 100, then Birch 80; last week's top stays as it was.
  EXPECT_EQ(Ask("Rating.GetTop", R"({"t":1,"r":1,"u":0,"m":0,"c":4})")
                .rfind(R"({"t":[{"u":9003,"p":200},{"u":9001,"p":120},{"u":)" + id +
                           R"(,"p":100},{"u":9002,"p":80}],)",
                       0),
            0u);
  EXPECT_EQ(Ask("Rating.GetTop", R"({"t":1,"r":2,"u":0,"m":0,"c":1})")
                .rfind(R"({"t":[{"u":9002,"p":150}],)", 0),
            0u);
  EXPECT_EQ(Ask("Rating.GetUserRatingsWithPosition", id)
                .rfind(R"({"a":{"o":0,"a":2147483647,"n":100,"e":2,"p":100,"l":2},)"
                       R"("d":{"o":0,"a":2147483647,"n":7,"e":3,)",
                       0),
            0u);
}

}  // namespace
}  // namespace local_server
