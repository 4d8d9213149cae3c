#pragma once

// The engine component that hosts the game application: it creates and starts the GameApp,
// registers the services that need engine objects or the build configuration, forwards the
// frame, pause and quit callbacks, and carries out restarts. Main thread, except RequestRestart,
// AppClosing and AppStopping (any thread).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/app/app_contracts.h"
#include "core/views/services/layers_root.h"
#include "core/views/services/resource_manager.h"
#include "core/views/services/resources_unloader.h"
#include "core/views/services/scene_service.h"
#include "game/apps/game_app.h"
#include "game/apps/plugin_services.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/network/client_certificate.h"
#include "game/models/network/connectivity_check_settings.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/views/common/admin_service.h"
#include "platform/engine/component.h"
#include "platform/social_logins/facebook_sdk.h"
#include "platform/social_logins/sign_in_with_apple.h"

namespace plugins {
class ISocialPlatforms;
}

namespace game {

class EngineBackend final : public platform::engine::Component, public core::IAppBackend {
 public:
  // The references an editor would set; each further field comes with its service.
  struct Refs {
    std::shared_ptr<PluginServices> pluginServices;
    // How long the stop at quit may take before onQuitTimeout runs.
    std::chrono::milliseconds quitTimeout{30000};
    // Called when the stop at quit did not complete in time; by default the failure is logged
    // and the quit goes on without the services that never stopped.
    std::function<void()> onQuitTimeout;
    // Called once the application exists and before its first start, so that an observer of
    // its events (the client's status lines) sees that start too.
    std::function<void(GameApp&)> onAppCreated;
    // Lets game servers be reached over plain http when the authentication says so; only for a
    // client whose servers are on this machine.
    bool allowInsecureGameServers = false;
    // Client settings records beside the build's; none keeps the built-in pre-seeds and an
    // empty list of trusted certificates.
    std::shared_ptr<const SignatureSeedSettings> signatureSeeds;
    std::shared_ptr<const TrustedCertificatesSettings> trustedCertificates;
    // The request analytics' probe address; none skips the probe.
    std::shared_ptr<const ConnectivityCheckSettings> connectivityCheck;
    // The start scene's engine-hosted services (start_scene.h); a missing one is not registered,
    // and the window services need the layers root and the resource manager.
    std::shared_ptr<core::LayersRoot> layersRoot;
    std::shared_ptr<core::ResourceManager> resourceManager;
    std::shared_ptr<core::ResourcesUnloader> resourcesUnloader;
    std::shared_ptr<core::SceneService> sceneService;
    // The developers' tools' service holder, registered first among the view services.
    std::shared_ptr<AdminService> adminService;
    // The social platform behind the platforms service at every start; none makes the
    // platform's own.
    std::shared_ptr<plugins::ISocialPlatforms> socialPlatforms;
    // The Sign in with Apple component behind the Apple ID service; none: the platform's own.
    std::shared_ptr<platform::social_logins::ISignInWithApple> signInWithApple;
    // The help-desk SDK the plugin component's support service speaks through; none makes the
    // HTTP one over the asset's address. Read when the start scene is built.
    std::shared_ptr<platform::helpdesk::IHelpDeskSdk> helpDeskSdk;
    // The Facebook SDK the plugin component's Facebook service calls; none: the platform's own.
    // Read when the start scene is built.
    std::shared_ptr<platform::social_logins::IFacebookSdk> facebookSdk;
    // The platform's push manager behind the push service; none: the platform's own (Linux has
    // none). Read when the start scene is built.
    std::shared_ptr<plugins::IPushNotificationManager> pushNotificationManager;
  };

  explicit EngineBackend(Refs refs);
  ~EngineBackend() override;

  bool AppClosing() const override { return _appClosing.load(); }
  bool AppStopping() const override { return _appStopping.load() || _appClosing.load(); }
  // Stops every service on the next frame and starts a fresh set on the frame after the stop.
  void RequestRestart() override;

  // Empty before the creation step.
  GameApp* App() const { return _app.get(); }
  // True once a start failed (a registration threw); the backend then quits.
  bool StartFailed() const { return _startFailed.load(); }
  // The options of the current start. Never logged: they may carry credentials.
  RestartParameters CurrentRestartParameters() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnDestroy() override;

 private:
  void OnRegistering();
  void OnRegistered();
  void OnInitialized();
  void OnUninitialized();
  void StartApp();
  void StopAndWait();

  Refs _refs;
  std::unique_ptr<GameApp> _app;
  // 0 nothing, 1 start the application, 2 stop it; consumed by the next frame.
  std::atomic<int32_t> _requestedAction{0};
  mutable std::mutex _restartParametersLock;
  RestartParameters _restartParameters;
  std::atomic<bool> _appClosing{false};
  // From a restart's stop until the start after it.
  std::atomic<bool> _appStopping{false};
  std::atomic<bool> _startFailed{false};
  bool _stopped = false;
  bool _ownsExecutorSlot = false;
};

}  // namespace game
