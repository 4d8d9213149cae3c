// The login road end to end across the links that bind the device user, against the loopback
// authentication and game servers. Every test also checks (LoginRunFixture's TearDown) that no
// secret reached the log and that the files holding one are owner-only.
#include <gtest/gtest.h>

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_e2e_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

using test::kAppleToken;
using test::kAuthenticate;
using test::kEmail;
using test::kFacebookToken;
using test::kPassword;
using test::kStoreCode;
using test::LoginE2eTest;

// Each link reaches the device user only through the server's chain (the block, then a save):
// a reply without one changes nothing, the bound credentials come in the block, and the next
// request carries them.
TEST_F(LoginE2eTest, ALinkChangesTheDeviceUserOnlyThroughTheServersChain) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t account = AccountId();
  facebookSdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", kFacebookToken};

  struct Case {
    const char* name;
    const char* method;
    const char* replyWithoutChain;
    std::function<Outcome()> link;
    std::function<bool(const DeviceUser&)> linked;
    std::string wire;  // the linked credentials in the next request's state
  };
  const Case cases[] = {
      {"maker's account", ConnectVelmoraIdCmd::kServerMethod, R"({"o":{"c":1}})",
       [&] { return Run(std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword)); },
       [](const DeviceUser& user) {
         return user.GlobalCredentials && user.GlobalCredentials->Email == kEmail;
       },
       std::string(R"("g":{"e":")") + kEmail + R"("})"},
      {"Apple", ConnectToAppleCmd::kServerMethod, R"({"o":{"p":"001"}})",
       [&] { return Run(std::make_shared<ConnectToAppleCmd>(kAppleToken, std::nullopt)); },
       [](const DeviceUser& user) {
         return user.AppleCredentials && user.AppleCredentials->PlayerId == "001";
       },
       R"("a":{"p":"001"})"},
      {"Facebook", "ConnnectToFacebookEx", R"({"o":{}})",
       [&] { return Run(std::make_shared<ConnectFacebookCmd>(std::nullopt, false)); },
       [](const DeviceUser& user) {
         return user.FacebookCredentials && user.FacebookCredentials->UserId == "1001";
       },
       R"("f":{"i":"1001"})"},
      {"store", ConnectToStoreCmd::kServerMethod, R"({"o":{}})",
       [&] { return Run(std::make_shared<ConnectToStoreCmd>(*StoreCredentials("gp-7"))); },
       [](const DeviceUser& user) {
         return user.StoreCredentials && user.StoreCredentials->PlayerId == "gp-7";
       },
       R"("s":{"i":"gp-7"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server answers without a chain: nothing changes, nothing is saved.
    const size_t localSaves = SavesOf<DeviceAuthState>(*localStore);
    const size_t cloudSaves = SavesOf<DeviceAuthState>(*cloudStore);
    auth.ScriptReply(c.method, c.replyWithoutChain);
    ASSERT_EQ(c.link().ok, 1);
    ASSERT_NE(Auth().GetCurrent(), nullptr);
    EXPECT_FALSE(c.linked(*Auth().GetCurrent()));
    EXPECT_EQ(SavesOf<DeviceAuthState>(*localStore), localSaves);
    EXPECT_EQ(SavesOf<DeviceAuthState>(*cloudStore), cloudSaves);

    // The stand-in binds and sends the block: the device user changes, both stores keep it.
    const Outcome outcome = c.link();
    ASSERT_EQ(outcome.ok, 1) << base::ExceptionMessage(outcome.exception);
    ASSERT_NE(Auth().GetCurrent(), nullptr);
    EXPECT_TRUE(c.linked(*Auth().GetCurrent()));
    EXPECT_FALSE(Auth().GetCurrent()->IsGuest());
    EXPECT_EQ(AccountId(), account);
    for (auto* store : {localStore.get(), cloudStore.get()}) {
      auto stored = store->Read<DeviceAuthState>();
      ASSERT_TRUE(stored);
      EXPECT_TRUE(c.linked(*stored->ClusterIdToBlock[1].NonGuest));
    }
    EXPECT_GT(SavesOf<DeviceAuthState>(*localStore), localSaves);

    ASSERT_EQ(Run(std::make_shared<SetDeviceTokenCmd>("push-1")).ok, 1);
    const std::string next = auth.Requests("SetDeviceTokenExt").back().body;
    EXPECT_NE(next.find(c.wire), std::string::npos) << next;
  }
  // The Facebook link went with the logged-in Facebook user in the envelope.
  EXPECT_NE(auth.Requests("ConnnectToFacebookEx")
                .back()
                .body.find(std::string(R"("f":{"i":"1001","a":")") + kFacebookToken + R"("})"),
            std::string::npos);
}

// After the server names the account that holds the Facebook login, the forced link names that
// account and takes the binding over: the device user holds the Facebook user, the other
// account no longer does.
TEST_F(LoginE2eTest, TheForcedFacebookLinkNamesTheHoldingAccountAndTakesTheBindingOver) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  facebookSdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", kFacebookToken};
  const int64_t holder = auth.World().Change([](auto& world) {
    auto& second = world.SecondAccount(1'800'000'000'000);
    second.FacebookId = "1001";
    return second.Id;
  });

  auto plain = std::make_shared<ConnectFacebookCmd>(std::nullopt, false);
  ASSERT_EQ(Run(plain).ok, 1);
  ASSERT_TRUE(plain->Output() && plain->Output()->Value.Value.Error);
  EXPECT_EQ(plain->Output()->Value.Value.Error->UserId, holder);
  ASSERT_NE(Auth().GetCurrent(), nullptr);
  EXPECT_FALSE(Auth().GetCurrent()->FacebookCredentials);

  auto forced = std::make_shared<ConnectFacebookCmd>(AuthWrapper::CreateSocialId(holder), true);
  const Outcome outcome = Run(forced);
  ASSERT_EQ(outcome.ok, 1) << base::ExceptionMessage(outcome.exception);
  ASSERT_TRUE(forced->Output());
  EXPECT_FALSE(forced->Output()->Value.Value.Error);
  const std::string sent = auth.Requests("ConnnectToFacebookEx").back().body;
  EXPECT_NE(sent.find(R"("r":{"k":)" + std::to_string(holder) + "}"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("p":1)"), std::string::npos) << sent;
  ASSERT_NE(Auth().GetCurrent(), nullptr);
  ASSERT_TRUE(Auth().GetCurrent()->FacebookCredentials);
  EXPECT_EQ(Auth().GetCurrent()->FacebookCredentials->UserId, "1001");
  const auto world = auth.World().Snapshot();
  for (const auto& account : world.Accounts) {
    if (account.Id == holder) {
      EXPECT_FALSE(account.FacebookId);
    }
  }
}

}  // namespace
}  // namespace game
