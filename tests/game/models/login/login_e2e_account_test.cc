// The login road end to end across an account change: an explicit login that switches the
// account, against the loopback authentication and game servers (the links that bind the device
// user: login_e2e_link_test.cc). The test also checks (LoginRunFixture's TearDown) that no
// secret reached the log and that the files holding one are owner-only.
#include <gtest/gtest.h>

#include "game/models/login/login_e2e_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

using test::kAuthenticate;
using test::kStoreCode;
using test::LoginE2eTest;
using test::World;

// The switch of code -270: the platform's player is bound to another account. The device logs
// off, restarts with the platform's credentials as its explicit login, and the server's chain
// puts the other account into the block; both accounts are in the recent logins, newest first.
TEST_F(LoginE2eTest, AnExplicitLoginFromThePlatformSwitchesToTheAccountItIsBoundTo) {
  ASSERT_TRUE(SignIn()->SignedIn()) << base::ExceptionMessage(lastError);
  const int64_t guest = AccountId();
  const std::string guestSession = Session();
  const int64_t bound = auth.World().Change([](World& world) {
    auto& other = world.AddGuest();
    other.Guest = false;
    other.StorePlayerId = "gp-bound";
    return other.Id;
  });
  // The other account has accepted the agreement on its own device; this one has no token for it.
  auth.World().Change([](World& world) { world.AgreementRequired = false; });
  platforms->credentials = StoreCredentials("gp-bound");

  // What the alert's Yes does: the platform's credentials, the logoff, then the restart.
  auto login = ExplicitLoginData::FromSocialPlatformsCredential(platforms->Credentials());
  auto logoff = std::make_shared<LogoffCmd>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  logoff->IfOk([&] { restartService->RequestRestart(RestartParameters::WithExplicitLogin(login)); })
      .IfFinished([finished] { *finished = true; });
  logoff->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished->load(); }));
  ASSERT_EQ(auth.Requests("Logoff").size(), 1u);
  EXPECT_NE(auth.Requests("Logoff")[0].body.find(StateJson(*Auth().State())), std::string::npos);
  EXPECT_FALSE(auth.World().Read([&](const World& world) {
    return std::any_of(world.Accounts.begin(), world.Accounts.end(),
                       [&](const auto& a) { return a.Id == guest && a.Session.has_value(); });
  }));  // the logoff ended the guest's session
  EXPECT_EQ(restartService->Parameters().ExplicitLogin, login);

  ASSERT_TRUE(Restart()) << base::ExceptionMessage(lastError);
  const std::string body = auth.Requests(kAuthenticate).back().body;
  EXPECT_NE(body.find(R"("ld":{"n":0,"sp":{"gpgs":{"pid":"gp-bound","a":")" +
                      std::string(kStoreCode) + R"("}}})"),
            std::string::npos)
      << body;
  EXPECT_EQ(AccountId(), bound);
  ASSERT_NE(Auth().GetCurrent(), nullptr);
  EXPECT_FALSE(Auth().GetCurrent()->IsGuest());
  EXPECT_EQ(serverSettings->Get<AuthServerCredentials>()->UserSocialId,
            "um" + std::to_string(bound));
  const auto signIn = game.Requests("SignIn").back();
  EXPECT_EQ(signIn.Header("signin-userId"), "um" + std::to_string(bound));
  EXPECT_NE(Session(), guestSession);
  EXPECT_TRUE(Player());

  // The recent logins: the switched-to account first, then the guest; so are they stored.
  const auto local = localStore->Read<ClientData>();
  const auto cloud = cloudStore->Read<ClientData>();
  for (const ClientData* data : {&Auth().ClientData(), local.get(), cloud.get()}) {
    ASSERT_NE(data, nullptr);
    std::vector<int64_t> ids;
    for (const DeviceUser& user : data->LastSuccessfulLogins) ids.push_back(user.Credentials->Id);
    EXPECT_EQ(ids, (std::vector<int64_t>{bound, guest}));
  }
}

}  // namespace
}  // namespace game
