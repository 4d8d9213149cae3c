// The account switch of the assembled client with its console views: the alert of a platform
// player bound to another account answered Yes logs off and restarts with the platform's login,
// and the restart's loading screen authenticates with it and signs in as that account. The
// servers (authentication, one game segment, a CDN with the stand-in's bundle set) are on
// loopback in this process; frames are run by the test, waiting only on the loopback I/O.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/console_views.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "logging/log_manager.h"
#include "plugins/social_platforms/social_platforms.h"
#include "support/app_assembly.h"
#include "support/loading_road_servers.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/scripted_social_platforms.h"

namespace apps {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kAuthenticate = "AuthenticateIncludeBundlesManifest";
constexpr const char* kHeroSelectPopup = "CharacterSelectPopup";
// The platform's one-time code: a secret of the switch.
constexpr const char* kBoundCode = "gp-code-7e21d";

// The hero choice popup of a new player while the popups hold it open (the shipped template's
// window keeps it until its navigation closes); null otherwise.
std::shared_ptr<core::INavigation> OpenHeroSelection() {
  auto popups = core::App::Get<core::IPopupService>();
  if (!popups) return nullptr;
  for (const std::shared_ptr<core::IWindowRequest>& request : popups->Chain()) {
    if (request && request->Name() == kHeroSelectPopup && request->Id()) {
      return request->Navigation();
    }
  }
  return nullptr;
}

class RestartLoginTest : public ::testing::Test {
 protected:
  RestartLoginTest() {
    // Every level is logged: no line of any level may hold the platform's code.
    logging::LogManager::IsDebugEnabled = true;
    logging::LogManager::IsInfoEnabled = true;
    game::EngineBackend::Refs refs;
    refs.allowInsecureGameServers = true;
    refs.signatureSeeds = test_support::LoopbackGameServer::ClientSeedSettings();
    refs.socialPlatforms = platform;
    assembly = std::make_unique<game::test::AppAssembly>(nullptr, servers.ClientConfigs(),
                                                         std::move(refs));
    ConsoleViews::Settings settings;
    settings.mode = DialogMode::Fail;
    settings.rules = {{"AlertPopup", "", "Yes", 1}};
    views.emplace(output, std::move(settings), assembly->Host());
  }

  ~RestartLoginTest() override {
    // The views see the stop chain's windows close; they go before the host.
    assembly->Quit();
    views.reset();
    assembly.reset();
    logging::LogManager::IsDebugEnabled = _debugLogged;
    logging::LogManager::IsInfoEnabled = _infoLogged;
  }

  // Frames until `done`, at most `bound` of wall time (the waits are for loopback I/O only).
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    return test_support::RunRoadFramesUntil(
        *assembly, done, [this] { return !views->Problem().empty(); }, bound);
  }

  bool Looping() {
    return assembly->backend->App() && assembly->State() == core::AppUpdateState::Loop;
  }

  const bool _debugLogged = logging::LogManager::IsDebugEnabled.load();
  const bool _infoLogged = logging::LogManager::IsInfoEnabled.load();
  test_support::LogCapture logs;
  test_support::LoadingRoadServers servers;
  test_support::LoopbackAuthServer& auth = servers.auth;
  test_support::LoopbackGameServer& game = servers.game;
  std::shared_ptr<plugins::test::ScriptedSocialPlatforms> platform =
      std::make_shared<plugins::test::ScriptedSocialPlatforms>();
  std::ostringstream text;
  ConsoleOutput output{text};
  std::unique_ptr<game::test::AppAssembly> assembly;
  std::optional<ConsoleViews> views;
};

TEST_F(RestartLoginTest, YesToTheBoundAccountAlertRestartsWithThePlatformLoginAndSignsInAsIt) {
  // A new device without a platform player: a guest, up to its first scene and hero choice.
  ASSERT_TRUE(RunFramesUntil([&] {
    return Looping() && views->FirstSceneOpened() && OpenHeroSelection();
  })) << views->Problem()
      << text.str();
  const int64_t guest =
      auth.World().Read([](const local_server::World& world) { return world.Accounts.back().Id; });
  // The platform's player belongs to another account, made on another device.
  const int64_t bound = auth.World().Change([](local_server::World& world) {
    auto& other = world.AddGuest();
    other.Guest = false;
    other.StorePlayerId = "gp-bound";
    return other.Id;
  });
  ASSERT_NE(bound, guest);
  plugins::LoginResult signedIn;
  signedIn.LoginState = plugins::LoginStateType::Success;
  platform->Raise(signedIn, plugins::Credentials::GoogleCredentials("gp-bound", kBoundCode));
  const size_t authBefore = auth.Requests(kAuthenticate).size();

  // The hero chosen, the loading screen binds the platform's player; the server refuses it with
  // -270 and the error service's alert is answered Yes: the logoff, then the restart.
  const std::shared_ptr<core::INavigation> heroSelection = OpenHeroSelection();
  ASSERT_NE(heroSelection, nullptr);
  heroSelection->Close();
  ASSERT_TRUE(RunFramesUntil([&] { return !Looping(); })) << views->Problem() << text.str();
  EXPECT_THAT(text.str(), HasSubstr("client: dialog AlertPopup \"\" / \"This account is linked to "
                                    "another player. Switch to that player?\" [Yes|No] -> Yes\n"));
  EXPECT_EQ(auth.Requests("ConnectToStore").size(), 1u);
  EXPECT_EQ(auth.Requests("Logoff").size(), 1u);
  const auto login = assembly->backend->CurrentRestartParameters().ExplicitLogin;
  ASSERT_TRUE(login && login->SocialPlatformsCredentials);

  // The restart's loading screen: its one authentication carries the platform's login.
  ASSERT_TRUE(RunFramesUntil([&] { return auth.Requests(kAuthenticate).size() > authBefore; }))
      << views->Problem() << text.str();
  EXPECT_FALSE(assembly->backend->CurrentRestartParameters().ExplicitLogin)
      << "the loading form's navigation holds the credentials, the backend no longer";
  ASSERT_TRUE(RunFramesUntil([&] { return Looping() && views->FirstSceneOpened(); }))
      << views->Problem() << text.str();
  const auto sent = auth.Requests(kAuthenticate);
  ASSERT_EQ(sent.size(), authBefore + 1);
  EXPECT_THAT(sent.back().body,
              HasSubstr(std::string(R"("ld":{"n":0,"sp":{"gpgs":{"pid":"gp-bound","a":")") +
                        kBoundCode + R"("}}})"));
  EXPECT_EQ(game.Requests("SignIn").back().Header("signin-userId"), "um" + std::to_string(bound));
  EXPECT_EQ(auth.Requests("ConnectToStore").size(), 1u) << "the account has the platform's player";

  ASSERT_TRUE(logs.Find(logging::LoggingLevel::Debug, "Try connect to store"));
  for (const auto& entry : logs.Logs()) {
    EXPECT_THAT(entry.Entry, Not(HasSubstr(kBoundCode)));
    EXPECT_THAT(entry.Message, Not(HasSubstr(kBoundCode)));
  }
  EXPECT_THAT(text.str(), Not(HasSubstr(kBoundCode)));
}

}  // namespace
}  // namespace apps
