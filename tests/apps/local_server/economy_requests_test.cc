// The stand-in's economy parts of the sign-in and the user requests: the sign-in hands out the
// billing data and the billing addresses on the stand-in's own port, and the premium offer's
// show rides with any user request.

#include <gtest/gtest.h>

#include <string>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Sends a sign-in and a refresh through the game handlers and looks for the economy parts in the
// raw reply text. The world is prepared first, because the sign-in builds the billing addresses
// from it. The refresh is also checked in the player kept afterwards.
class EconomyRequestsTest : public test::StandInPlayerFixture {};

TEST_F(EconomyRequestsTest, TheSignInCarriesTheBillingDataAndTheBillingAddresses) {
  // Sets the address that the expected links below repeat; it must be in place before the sign-in.
  world.Change([](World& w) { w.Cluster.SegmentAddresses = {"127.0.0.1:4567"}; });
  const GameReply reply = handlers.Handle(Request("SignIn", "{}"));
  ASSERT_FALSE(reply.isFault) << reply.json;
  for (const std::string store : {"google", "apple", "editor"}) {
    SCOPED_TRACE(store);
    const std::string root = "http://127.0.0.1:4567/billing/" + store;
    // Matches a store's start and process links as one object, so they cannot come from different
    // stores.
    EXPECT_NE(reply.json.find(R"({"s":")" + root + R"(/start","p":")" + root + R"(/process"})"),
              std::string::npos);
  }
  EXPECT_NE(reply.json.find(R"("b":{"p":[{"i":1,"p":"crystals_100","a":0.99,"c":"USD"})"),
            std::string::npos);
  EXPECT_NE(reply.json.find(R"("d":[{"pi":1,"gm":100,"gb":10})"), std::string::npos);
  EXPECT_NE(reply.json.find(R"("c":{"t":1,"a":"test-app"})"), std::string::npos);
}

TEST_F(EconomyRequestsTest, ThePremiumOffersShowIsCountedAtItsTimeWithNoRecordOfItsOwn) {
  const PlayerState before = Kept();
  EXPECT_EQ(before.Offers.UltraShows, 0);
  const std::string at = std::to_string(before.NormalizationTime);
  // Two entries with the same time in one request: both count as shows, and neither is dropped as
  // a duplicate.
  const GameReply reply = handlers.Handle(Request(
      "AutoRefresh", R"({"r":)" + std::to_string(before.Revision) + R"(,"l":{"a":[{"i":1,"t":)" +
                         at + R"(,"us":{}},{"i":2,"t":)" + at + R"(,"us":{}}]}})"));
  const test::StandInReplyRecord read = Read(reply);
  // The revision rises once for the request, not once for each entry.
  EXPECT_EQ(read.Revision, before.Revision + 1);
  EXPECT_FALSE(read.FullReason);
  EXPECT_NE(reply.json.find(R"("u":{"a":[]})"), std::string::npos) << reply.json;
  const PlayerState after = Kept();
  EXPECT_EQ(after.Offers.UltraShows, 2);
  // The time comes from the entry itself.
  EXPECT_EQ(after.Offers.LastUltraShownTime, before.NormalizationTime);
}

}  // namespace
}  // namespace local_server
