// The loading fixture's making, set-up and ending, and the form it shows.
#include "support/view_models/loading_scene_fixture.h"

#include <memory>
#include <utility>

namespace game::test {
std::shared_ptr<core::BuildSettings> LoadingBuild() {
  auto build = std::make_shared<core::BuildSettings>();
  build->AuthUrl = "https://auth.test/api";
  build->ClientVersion = 189;
  build->UpdateUrl = "https://store.test/app";
  return build;
}

LoadingSceneTest::LoadingSceneTest() {
  Add<NativePopupService, INativePopupService>(nativePopups);
  localization->texts = {
      {"l10n:internal/loading-scene/loading#label", "Loading"},
      {"l10n:internal/loading-scene/authenticate#label", "Authenticating"},
      {"l10n:internal/loading-scene/sign-in#label", "Signing in"},
      {"l10n:internal/loading-scene/bundles#label", "Downloading bundles"},
      {"l10n:loading-scene/bundles-popup#label", "Download"},
      {"l10n:loading-scene/bundles-popup-size#description", "The game will download {0} MB"},
      {"l10n:internal/ok#button", "Ok"},
      {"l10n:internal/accept#button", "Accept"},
      {"l10n:internal/privacy-policy#button", "Privacy policy"}};
  // Each order is tried against three pairs of input and output types. A match becomes a fake
  // request kept in the list of its kind, in the order made, and stays pending until the test
  // completes it; any other command gets null. The lambda captures the fixture, so it must not be
  // called after the fixture is gone.
  network->answerWith = [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
    if (auto cmd = order.CmdAs<FamilyCmdInput<AuthExtCmdFamily, AuthenticateCmdIn>,
                               FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>()) {
      auto request = std::make_shared<AuthRequest>(cmd);
      request->startOnExecute = true;
      authentications.push_back(request);
      return request;
    }
    if (auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, SignInDto>,
                               FamilyCmdOutput<GameCmdFamily, SignInResultDto>>()) {
      auto request = std::make_shared<SignInRequest>(cmd);
      request->startOnExecute = true;
      signIns.push_back(request);
      return request;
    }
    // This command carries no input of its own, so its output type is what tells it from other
    // game commands.
    if (auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, void>,
                               FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>()) {
      auto request = std::make_shared<MapSizeRequest>(cmd);
      request->startOnExecute = true;
      mapSizes.push_back(request);
      return request;
    }
    return nullptr;
  };
}

void LoadingSceneTest::SetUp() {
  // The base starts the application first; the native popups are initialized on top of it and are
  // uninitialized before the base's teardown.
  SceneSwitchFixture::SetUp();
  nativePopups->Initialize();
}

void LoadingSceneTest::TearDown() {
  // A test that never called Show has no view model, hence the check. The form is disabled before
  // it is released, and the kept requests and sound handlers are dropped while the application
  // still runs, so nothing they hold outlives it.
  if (viewModel) viewModel->Disable();
  viewModel = nullptr;
  authentications.clear();
  signIns.clear();
  mapSizes.clear();
  sounds->handlers.clear();
  nativePopups->Uninitialize();
  SceneSwitchFixture::TearDown();
}

// Puts a current cluster into the login state, opens the navigation and only then makes the form.
// The order matters: the view model gets its navigation before Enable, so it can read the explicit
// login from the start. The frame before it delivers the edit and the opening, and the last one
// runs what enabling queued, so a test sees the form after its first pass.
void LoadingSceneTest::Show(std::shared_ptr<const ExplicitLoginData> explicitLogin) {
  Edit([](CompositeModel& model) {
    // The cluster an authentication chain would have chosen.
    DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
    ClusterBlock block;
    block.Cluster = GameCluster{1, std::nullopt, {"game.test"}, std::nullopt};
    state.ClusterIdToBlock.TryAdd(1, block);
    state.CurrentClusterId = 1;
  });
  navigation = LoadingSceneFormNavigation::Create(std::move(explicitLogin));
  navigation->Open();
  Frame();
  viewModel = std::make_shared<LoadingSceneViewModel>();
  viewModel->SetNavigation(navigation);
  viewModel->Enable();
  Frame();
}

}  // namespace game::test
