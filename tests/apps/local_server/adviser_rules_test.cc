// The local server's adviser counts: the user changes' member "w" of any answered request is added
// to the player's totals, a refused request keeps none of it, and bad counts are refused.

#include "apps/local_server/adviser_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class AdviserRulesTest : public test::StandInPlayerFixture {
 protected:
  // A request of `method` whose user changes carry the adviser's `counts`.
  GameReply Send(const std::string& method, const std::string& counts) {
    return handlers.Handle(Request(method, R"({"l":{"w":)" + counts + "}}"));
  }
  std::string Totals() {
    const PlayerState state = Kept();
    return state.Wizard ? json::ToJsonStr(*state.Wizard) : "none";
  }
};

TEST_F(AdviserRulesTest, AnsweredRequestsAddTheirCountsToTheTotals) {
  EXPECT_EQ(Totals(), "none");
  Read(Send("ConfirmActivity", R"([{"i":1,"t":2,"p":0},{"i":1001,"t":1,"p":1}])"));
  EXPECT_EQ(Totals(), R"({"x":{"1":2,"1001":1},"c":{"1":0,"1001":1}})");
  Read(Send("AutoRefresh", R"([{"i":1,"t":1,"p":0}])"));
  EXPECT_EQ(Totals(), R"({"x":{"1":3,"1001":1},"c":{"1":0,"1001":1}})");
}

TEST_F(AdviserRulesTest, ARefusedCommandKeepsNoneOfItsCountsAndBadCountsAreRefused) {
  const GameReply refused = Send("Challenges.GetChallengeReward", R"([{"i":1,"t":2,"p":0}])");
  EXPECT_TRUE(refused.isFault) << refused.json;
  EXPECT_EQ(Totals(), "none") << "the client hands the counts over again";
  const GameReply bad = Send("ConfirmActivity", R"([{"i":1,"t":-1,"p":0}])");
  EXPECT_TRUE(bad.isFault) << bad.json;
  EXPECT_EQ(Totals(), "none");
}

}  // namespace
}  // namespace local_server
