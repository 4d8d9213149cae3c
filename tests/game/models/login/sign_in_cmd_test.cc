// Sign-in and the user agreement end to end: the real composite model, stores and transport,
// the loopback authentication and game servers over the local server's handlers, and the
// loading sequence's road (authenticate, sign in, on -16 accept and sign in again).
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/sign_in_cmd_fixture.h"
#include "game/models/login/sign_in_credentials.h"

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
  EXPECT_EQ(staticData->Data()->ClientLocalization->operator[]("loading.title"), "Loading");
  EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{kServedTables});
  EXPECT_EQ(userThread->Starts(), 1);
  // A new player's hero starts at level 2.
  EXPECT_EQ(advertisement->Events(),
            (std::vector<std::string>{"TryReportReachesLevel(2)", "TrackEvent(10,0)",
                                      "OnGameSessionStart(none)"}));
  EXPECT_TRUE(errors->Reports().size() == 1u &&
              errors->Reports()[0].source == core::ErrorSource::Auth("SignIn"));

  // The next game request carries the session and the token.
  ASSERT_TRUE(Execute(std::make_shared<CallGameServerCmd>(1, "Ping", "x")));
  auto pings = game.Requests("Ping");
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].Header("signin-session"), "sess-1");
  EXPECT_EQ(pings[0].Header("user-agreement-token"), "tok-1");
  EXPECT_EQ(userAgreement->GetInfo()->Token, "tok-1");  // echoed, so kept
}

TEST_F(SignInCmdTest, ReturningDeviceSendsTheCachedHashTakesTheCachedTablesAndReplacesThePlayer) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  StartModel();
  auto driver = RunLoading();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  // The stored token goes at once: no agreement step.
  EXPECT_EQ(driver->Steps(), (std::vector<std::string>{"Authenticate", "SignIn", "Signed in"}));
  auto signIns = game.Requests("SignIn");
  ASSERT_EQ(signIns.size(), 3u);
  EXPECT_NE(signIns[2].body.find(R"("h":[")" + kServedTables + R"("])"), std::string::npos)
      << signIns[2].body;
  ASSERT_TRUE(driver->Reply());
  EXPECT_FALSE(driver->Reply()->StaticData);  // the server left the tables out
  ASSERT_TRUE(staticData->Data());
  EXPECT_EQ(staticData->Data()->ClientLocalization->operator[]("loading.title"), "Loading");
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

TEST_F(SignInCmdTest, ACachedSetThatIsMissingOrUnreadableIsFetchedAgain) {
  auth.World().Change([](local_server::World& world) { world.AgreementRequired = false; });
  ASSERT_TRUE(RunLoading()->SignedIn());  // the served tables are cached
  const auto eachCachedFile = [&](const std::function<void(const std::filesystem::path&)>& act) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("static-") && name.ends_with(".dat")) act(entry.path());
    }
  };
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"a cut file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) {
           std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         });
       }},
      {"a removed file",
       [&] {
         eachCachedFile([](const std::filesystem::path& path) { std::filesystem::remove(path); });
       }},
      {"a set the cache never held",
       [&] {
         game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    c.damage();
    const size_t before = game.Requests("SignIn").size();
    const int starts = userThread->Starts();

    auto driver = RunLoading();

    ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
    auto signIns = game.Requests("SignIn");
    ASSERT_EQ(signIns.size(), before + 2);
    EXPECT_NE(signIns[before].body.find(R"("h":[")" + kServedTables + R"("])"), std::string::npos);
    EXPECT_EQ(signIns[before + 1].body.find(kServedTables), std::string::npos)
        << signIns[before + 1].body;
    ASSERT_TRUE(driver->Reply());
    EXPECT_TRUE(driver->Reply()->StaticData);  // the tables came again
    ASSERT_TRUE(staticData->Data());
    EXPECT_EQ(cache->GetKnownHashes(), std::vector<std::string>{kServedTables});
    EXPECT_TRUE(HasUser());
    EXPECT_EQ(userThread->Starts(), starts + 1) << "the refused reply started nothing";
  }
}

// The acceptance's reply applied directly, as the transport would apply it.
class ExposedAcceptUserAgreementCmd final : public AcceptUserAgreementCmd {
 public:
  using AcceptUserAgreementCmd::AcceptUserAgreementCmd;
  using AcceptUserAgreementCmd::OnOk;
};

TEST_F(SignInCmdTest, AcceptanceWithoutAuthenticationFailsAndStoresNoToken) {
  // The device knows its cluster, but the authentication's credentials are gone.
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  serverSettings->Clear();
  auto fresh = ServerSettingsService::Create();
  ScopedService<ServerSettingsService> freshSlot{fresh};
  auto cmd = std::make_shared<ExposedAcceptUserAgreementCmd>(std::vector<int32_t>{1});
  AcceptUserAgreementCmdOut out;
  out.Token = "tok-x";
  try {
    cmd->OnOk(out);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  EXPECT_FALSE(userAgreement->GetInfo());
  fresh->Clear();
}

}  // namespace
}  // namespace game
