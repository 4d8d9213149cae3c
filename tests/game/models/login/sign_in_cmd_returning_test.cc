// Sign-in end to end against the loopback servers, as sign_in_cmd_test.cc: a returning device
// sends the cached tables' hash, takes the cached tables and replaces the player's model.
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include "game/models/login/sign_in_cmd_fixture.h"
#include "game/models/login/sign_in_credentials.h"
#include "support/sign_in_fixture_texts.h"

namespace game {
namespace {

using test::ScopedService;
using test::SignInCmdTest;

// The tables the local server serves, as the sign-in caches them.
const std::string kReturningTablesHash = test_support::LoopbackGameServer::ServedStaticDataHash();

TEST_F(SignInCmdTest, ReturningDeviceSendsTheCachedHashTakesTheCachedTablesAndReplacesThePlayer) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  StartModel();
  auto driver = RunLoading();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  // The stored token goes at once: no agreement step.
  EXPECT_EQ(driver->Steps(), (std::vector<std::string>{"Authenticate", "SignIn", "Signed in"}));
  auto signIns = game.Requests("SignIn");
  ASSERT_EQ(signIns.size(), 3u);
  EXPECT_NE(signIns[2].body.find(R"("h":[")" + kReturningTablesHash + R"("])"), std::string::npos)
      << signIns[2].body;
  ASSERT_TRUE(driver->Reply());
  EXPECT_FALSE(driver->Reply()->StaticData);  // the server left the tables out
  ASSERT_TRUE(staticData->Data());
  EXPECT_EQ(test::ClientText(*staticData->Data(), "loading.title"), "Loading");
  EXPECT_EQ(serverSettings->Get<SignInCredentials>()->SessionId, "sess-2");
  EXPECT_TRUE(HasUser());

  // A repeated sign-in in one run replaces the player's model, the old one disposed.
  std::shared_ptr<Wrapper> first;
  {
    auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Read();
    first = guard.Model()->User().shared_from_this();
  }
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  EXPECT_TRUE(first->IsDisposed());
  {
    auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Read();
    EXPECT_NE(guard.Model()->User().shared_from_this(), first);
  }
  EXPECT_EQ(serverSettings->Get<SignInCredentials>()->SessionId, "sess-3");
}

}  // namespace
}  // namespace game
