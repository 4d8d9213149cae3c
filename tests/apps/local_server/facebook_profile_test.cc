// The Facebook profile road's two game methods: each keeps what it sends on the player's account,
// and a body not of its form is a fault that keeps nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class FacebookProfileTest : public test::StandInPlayerFixture {
 protected:
  // Hides the fixture's own Kept, which gives the player's state. The lambda returns by value, so
  // each call gives a fresh copy of the first account as it stands then.
  Account Kept() const {
    return world.Read([](const World& w) { return w.Accounts.front(); });
  }
};

TEST_F(FacebookProfileTest, TheSocialDataAndTheBusinessIdsAreKeptOnTheAccount) {
  const GameReply social = handlers.Handle(
      Request("SetUserFullSocialData", R"({"s":{"i":"um1","n":"Ann Lee","f":"1001"}})"));
  ASSERT_FALSE(social.isFault) << social.json;
  EXPECT_EQ(social.json, "{}");
  ASSERT_TRUE(Kept().SocialData);
  EXPECT_EQ(Kept().SocialData->FullName, "Ann Lee");
  EXPECT_EQ(Kept().SocialData->FacebookId, "1001");

  // The body is a JSON string that itself holds JSON; what is kept is the inner text with its
  // escapes removed.
  const GameReply ids = handlers.Handle(
      Request("Facebook.SetBusinessIds", R"("{\"ids_for_business\":{\"data\":[]}}")"));
  ASSERT_FALSE(ids.isFault) << ids.json;
  EXPECT_EQ(Kept().FacebookBusinessIds, R"({"ids_for_business":{"data":[]}})");
}

TEST_F(FacebookProfileTest, ABodyNotOfTheMethodsFormIsAFaultAndKeepsNothing) {
  struct Case {
    const char* method;
    const char* body;
  };
  // An object without the needed fields, text that does not parse, and an object and a null where
  // a string is expected.
  const Case cases[] = {
      {"SetUserFullSocialData", "{}"},
      {"SetUserFullSocialData", "{not json"},
      {"Facebook.SetBusinessIds", "{}"},
      {"Facebook.SetBusinessIds", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.body);
    const GameReply reply = handlers.Handle(Request(c.method, c.body));
    EXPECT_TRUE(reply.isFault) << reply.json;
  }
  // Checked once after the loop, as the cases share one account: anything a refused body had
  // stored would still be there.
  EXPECT_FALSE(Kept().SocialData);
  EXPECT_FALSE(Kept().FacebookBusinessIds);
}

}  // namespace
}  // namespace local_server
