// The stand-in's ratings: tops ranked from the world's points, places from 0, the listed players'
// notes, and the sign-in's own ratings and record holders.

#include "apps/local_server/rating_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/local_server/world.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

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
  EXPECT_EQ(ash.rfind(R"({"a":{"o":120,"a":1,"n":120,"e":1,"p":120,"l":1},"d":{"o":40,"a":1)", 0),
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
  EXPECT_NE(signIn.find(R"("z":{"a":{"o":0,"a":3,)"), std::string::npos) << signIn;
  EXPECT_NE(signIn.find(R"("rr":{"d":{"1":{"1":{"i":9003,"n":1,"d":)"), std::string::npos);
  EXPECT_NE(signIn.find(R"("z":{"e":1})"), std::string::npos) << "the ratings switched on";
}

}  // namespace
}  // namespace local_server
