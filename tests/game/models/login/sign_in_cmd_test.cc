// Sign-in and the user agreement end to end: the real composite model, stores and transport,
// the loopback authentication and game servers over the local server's handlers, and the
// loading sequence's road (authenticate, sign in, on -16 accept and sign in again).
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/sign_in_cmd_fixture.h"
#include "game/models/login/sign_in_credentials.h"
#include "support/sign_in_fixture_texts.h"

namespace game {
namespace {

using test::ScopedService;
using test::SignInCmdTest;

// The tables the local server serves, as the sign-in caches them.
const std::string kServedTables = test_support::LoopbackGameServer::ServedStaticDataHash();

TEST_F(SignInCmdTest, NewGuestAcceptsTheAgreementSignsInAndLaterRequestsCarryTheSession) {
  models->Model()->LocalGameSettings().SetLocaleWithoutSaving("de-DE");
  auto driver = RunLoading();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  EXPECT_EQ(driver->Steps(),
            (std::vector<std::string>{"Authenticate", "SignIn", "UserAgreement.Accept", "SignIn",
                                      "Signed in"}));
  const std::string socialId = SocialId();
  ASSERT_FALSE(socialId.empty());

  // The first sign-in names the account; the second carries the accepted token.
  auto signIns = game.Requests("SignIn");
  ASSERT_EQ(signIns.size(), 2u);
  EXPECT_NE(signIns[0].body.find(R"("ui":[{"c":1,"u":")" + socialId + R"("}])"), std::string::npos)
      << signIns[0].body;
  EXPECT_NE(signIns[0].body.find(R"("r":0)"), std::string::npos);
  EXPECT_FALSE(signIns[0].Header("user-agreement-token"));
  EXPECT_EQ(signIns[1].Header("user-agreement-token"), "tok-1");
  auto accepts = game.Requests("UserAgreement.Accept");
  ASSERT_EQ(accepts.size(), 1u);
  EXPECT_EQ(accepts[0].body, R"({"a":[1]})");
  ASSERT_TRUE(userAgreement->GetInfo());
  EXPECT_EQ(userAgreement->GetInfo()->UserSocialId, socialId);
  EXPECT_EQ(userAgreement->GetInfo()->Token, "tok-1");
  auto stored = localStore->Read<UserAgreementInfo>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Token, "tok-1");

  // The session, the player's model, the static data and its cache, the user thread.
  auto credentials = serverSettings->Get<SignInCredentials>();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->SessionId, "sess-1");
  EXPECT_EQ(credentials->StaticDataHash, kServedTables);
  EXPECT_EQ(credentials->SettingsHash, "gs1");
  EXPECT_TRUE(serverSettings->Get<GameSettings>());
  EXPECT_TRUE(HasUser());
  // The player's game settings became the device's.
  EXPECT_EQ(models->Model()->LocalGameSettings().Locale(), "en-US");
  EXPECT_TRUE(time->IsCorrected());
  ASSERT_TRUE(staticData->Data());
  EXPECT_EQ(test::ClientText(*staticData->Data(), "loading.title"), "Loading");
  EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{kServedTables});
  EXPECT_EQ(userThread->Starts(), 1);
  // A new player's hero starts at level 2.
  EXPECT_EQ(advertisement->Events(),
            (std::vector<std::string>{"TryReportReachesLevel(2)", "TrackEvent(10,0)",
                                      "OnGameSessionStart(none)"}));
  EXPECT_TRUE(errors->Reports().size() == 1u &&
              errors->Reports()[0].source == core::ErrorSource::Auth("SignIn"));

  // The next game request carries the session and the token.
  ASSERT_TRUE(Execute(std::make_shared<CallGameServerCmd>(1, test::kProbeGameMethod, "x")));
  auto pings = game.Requests(test::kProbeGameMethod);
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].Header("signin-session"), "sess-1");
  EXPECT_EQ(pings[0].Header("user-agreement-token"), "tok-1");
  EXPECT_EQ(userAgreement->GetInfo()->Token, "tok-1");  // echoed, so kept
}

}  // namespace
}  // namespace game
