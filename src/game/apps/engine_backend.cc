/*
 * Builds the application, fills it with services and drives it from the engine's callbacks.
 * OnCreate subscribes to the app's events and starts it; the handlers register the services and
 * open the first window. A restart travels through _requestedAction: RequestRestart asks for a
 * stop, OnUpdate begins it, OnUninitialized asks for a start, and a later OnUpdate carries that
 * out. Quit and destruction share StopAndWait, which ends this cycle for good.
 */
#include "game/apps/engine_backend.h"

#include <exception>
#include <thread>
#include <utility>

#include "base/thread_pool_executor.h"
#include "core/app/service_cache.h"
#include "core/models/guards/guard_config.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/settings/client_version.h"
#include "core/models/settings/object_settings_storage.h"
#include "core/views/path_builder.h"
#include "core/views/services/block_ui_service.h"
#include "core/views/services/tooltip_service.h"
#include "core/views/services/window_service.h"
#include "game/apps/log_app_error_policy.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/cloud_settings_storage.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/local_settings_storage.h"
#include "game/models/login/apple/apple_id_service.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/social_platforms/social_platforms_service.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/strategy_factories.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/loading/loading_scene_form_navigation.h"
#include "game/view_models/modules/support/support_form_service.h"
#include "game/views/common/application_quit_service.h"
#include "game/views/common/configs.h"
#include "game/views/common/force_login_setter.h"
#include "game/views/common/profiler.h"
#include "game/views/common/quality/quality_service.h"
#include "game/views/common/screen_service.h"
#include "game/views/common/url_service.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/host.h"
#include "platform/engine/main_thread_queue.h"

namespace game {
namespace {

// The logger is looked up at the first call, and the reference is kept for later ones.
logging::ILog& EngineBackendLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("EngineBackend");
  return log;
}

// Values of _requestedAction, which holds one pending request; a newer request overwrites an older
// one.
constexpr int32_t kNoAction = 0;
constexpr int32_t kStartAction = 1;
constexpr int32_t kStopAction = 2;

// Built from the configuration asset at every start; a missing asset gives the defaults.
std::shared_ptr<const core::BuildSettings> MakeBuildSettings() {
  auto settings = std::make_shared<core::BuildSettings>();
  // The version comes from the application and not from the asset, so it is set even when the
  // asset is missing.
  settings->ClientVersion = core::ClientVersion::ToInt(platform::engine::Application::Version());
  if (auto configs = Configs::Instance()) {
    settings->AppId = configs->BuildConfig.AppId;
    settings->ClientType = configs->BuildConfig.ClientType;
    settings->UpdateUrl = configs->BuildConfig.UpdateUrl();
    settings->ServerGroup = configs->LoginServers.ServerGroup().value_or("");
    settings->AuthUrl = configs->LoginServers.AuthUrl();
    settings->BundlesUrl = configs->LoginServers.BundleServiceUrl();
  }
  return settings;
}

}  // namespace

EngineBackend::EngineBackend(Refs refs) : _refs(std::move(refs)) {}

EngineBackend::~EngineBackend() = default;

void EngineBackend::OnCreate() {
  platform::engine::Application::SetTargetFrameRate(30);
  platform::engine::Application::SetVSyncCount(0);
  core::GuardConfig::DisableValidation = true;
  // The composition root's executor, which the transport's services pull; not a service of the
  // registration order, it fills its slot for the backend's life (unless a test filled it).
  std::shared_ptr<base::IExecutor> empty;
  // The exchange stores the executor only if the slot still holds null, and its result records
  // whether this backend filled it. OnDestroy relies on that result to leave an executor put there
  // by someone else in place.
  _ownsExecutorSlot =
      core::ServiceCache<base::IExecutor>::Service.compare_exchange(empty, base::ProcessExecutor());
  {
    // RequestRestart may write these parameters from another thread, so each access takes the
    // lock.
    std::lock_guard lock(_restartParametersLock);
    _restartParameters = RestartParameters::Default();
  }
  _app = std::make_unique<GameApp>(*this);
  // All subscriptions come before StartApp, because a handler added later would miss events raised
  // during the start. The handlers capture a plain this pointer, which works because the app is
  // owned by this object.
  _app->OnRegistering.Subscribe([this] { OnRegistering(); });
  _app->OnRegistered.Subscribe([this] {
    if (_refs.pluginServices) _refs.pluginServices->AppOnRegistering(*_app);
  });
  _app->OnRegistered.Subscribe([this] { OnRegistered(); });
  _app->OnInitialized.Subscribe([this] { OnInitialized(); });
  _app->OnUninitialized.Subscribe([this] { OnUninitialized(); });
  // Called before StartApp, so the receiver can still add subscriptions of its own in time for the
  // first start.
  if (_refs.onAppCreated) _refs.onAppCreated(*_app);
  StartApp();
}

// A registration that throws aborts the start with its registrations in place; every later
// start would fail on them. So the failure is logged, and the backend quits, which stops and
// disposes what was registered.
void EngineBackend::StartApp() {
  // The first start and every restart come through here, so a failing restart is logged and ends
  // in a quit as well.
  try {
    _app->Initialize();
  } catch (...) {
    // Must stay inside the catch block: std::current_exception returns the exception only while it
    // is being handled.
    LogAppErrorPolicy().Handle(std::current_exception());
    _startFailed = true;
    platform::engine::Application::Quit();
  }
}

// Runs at each start: the settings objects made here are new each time, while the objects taken
// from _refs are shared by all starts.
void EngineBackend::OnRegistering() {
  auto connection = std::make_shared<GameServerConnectionSettings>();
  connection->AllowInsecureGameServers = _refs.allowInsecureGameServers;
  auto storage = std::make_shared<core::ObjectSettingsStorage>();
  storage->Put(MakeBuildSettings());
  storage->Put(connection);
  if (_refs.signatureSeeds) storage->Put(_refs.signatureSeeds);
  if (_refs.trustedCertificates) storage->Put(_refs.trustedCertificates);
  if (_refs.connectivityCheck) storage->Put(_refs.connectivityCheck);
  // The storage is moved into the service, so everything has to be put in before this line and the
  // local pointer must not be used after it.
  _app->Register(std::make_shared<core::ClientSettingsService>(std::move(storage)));
  // A platform supplied through _refs takes precedence; Create is called only without one.
  _app->Register(_refs.socialPlatforms
                     ? std::make_shared<SocialPlatformsService>(_refs.socialPlatforms)
                     : SocialPlatformsService::Create())
      .AsInterface<ISocialPlatformsService>();
  _app->Register(
          std::make_shared<DynamicLocalSettingsService>(std::make_shared<LocalSettingsStorage>()))
      .AsInterface<IDynamicLocalSettingsService>();
  _app->Register(
          std::make_shared<DynamicCloudSettingsService>(std::make_shared<CloudSettingsStorage>()))
      .AsInterface<IDynamicCloudSettingsService>();
  std::shared_ptr<plugins::IDeviceService> deviceService =
      _refs.pluginServices ? _refs.pluginServices->DeviceService() : nullptr;
  // This service is optional: when Create returns null, nothing is registered. With
  // signInWithApple supplied, Create is not called at all.
  if (auto appleIdService = _refs.signInWithApple
                                ? std::make_shared<AppleIdService>(_refs.signInWithApple)
                                : AppleIdService::Create(deviceService)) {
    _app->Register(appleIdService);
  }
}

void EngineBackend::OnRegistered() {
  if (_refs.adminService) _app->Register(_refs.adminService);
  _app->Register(std::make_shared<ApplicationQuitService>()).AsInterface<IApplicationQuitService>();
  // The device service is passed as a plain pointer, so this call shares no ownership of it;
  // without plugin services the pointer is null.
  RegisterHttpCmdStrategyFactory(
      *_app, _refs.pluginServices ? _refs.pluginServices->DeviceService().get() : nullptr);
  if (_refs.layersRoot) _app->Register(_refs.layersRoot).AsInterface<core::ILayerService>();
  if (_refs.resourceManager) _app->Register(_refs.resourceManager);
  if (_refs.resourcesUnloader) {
    _app->Register(_refs.resourcesUnloader).AsInterface<core::IResourcesUnloader>();
  }
  _app->Register(std::make_shared<QualityService>()).AsInterface<IQualityService>();
  // The window services are registered as a group, and only when both the layers root and the
  // resource manager were supplied. With just one of them there are no forms, popups,
  // notifications, tooltips or UI blocking, and no support form either.
  if (_refs.layersRoot && _refs.resourceManager) {
    _app->Register(std::make_shared<core::FormService>(
                       std::make_shared<core::WindowsPathBuilder>("Prefabs/Forms/")))
        .AsInterface<core::IFormService>();
    // Uses the same path prefix as FormService, just as the notification service below shares the
    // prefix of PopupService.
    _app->Register(std::make_shared<core::SingleFormService>(
                       std::make_shared<core::WindowsPathBuilder>("Prefabs/Forms/")))
        .AsInterface<core::ISingleFormService>();
    _app->Register(std::make_shared<core::PopupService>(
                       std::make_shared<core::WindowsPathBuilder>("Prefabs/Popups/")))
        .AsInterface<core::IPopupService>();
    // The error handlers' seam for the help-desk form.
    _app->Register(std::make_shared<SupportFormService>()).AsInterface<ISupportFormService>();
    _app->Register(std::make_shared<core::NotificationWindowService>(
                       std::make_shared<core::WindowsPathBuilder>("Prefabs/Popups/")))
        .AsInterface<core::INotificationWindowService>();
    _app->Register(std::make_shared<core::TooltipService>(
                       std::make_shared<core::WindowsPathBuilder>("Prefabs/Tooltips/")))
        .AsInterface<core::ITooltipService>();
    _app->Register(std::make_shared<core::BlockUiService>("Prefabs/BlockUI/BlockUIWindow"))
        .AsInterface<core::IBlockUiService>();
  }
  if (_refs.sceneService) _app->Register(_refs.sceneService).AsInterface<core::ISceneService>();
  _app->Register(std::make_shared<UrlService>()).AsInterface<IUrlService>();
  auto configs = Configs::Instance();
  // Without the configuration asset the setter gets a default-constructed ForceLogin.
  _app->Register(std::make_shared<ForceLoginSetter>(configs ? configs->ForceLogin : ForceLogin()))
      .AsInterface<IForceLoginSetter>();
  _app->Register(std::make_shared<ProfanityFilterService>(
                     platform::text::IcuTextServices::ForDefaultCulture()))
      .AsInterface<IProfanityFilterService>();
  _app->Register(std::make_shared<SecureChannelFailureErrorHandleProvider>())
      .AsInterface<ISecureChannelFailureErrorHandleProvider>();
  _app->Register(std::make_shared<ScreenService>()).AsInterface<IScreenService>();
  _app->Register(std::make_shared<Profiler>()).AsInterface<platform::engine::IProfiler>();
  _app->Register(std::make_shared<core::NetworkCmdAborter>());
}

// Opens the loading form with the restart's forced login, which the backend then forgets; a
// version text the servers cannot read stops the client at an alert whose click quits. A start
// without window services logs why nothing opened (the start goes on).
void EngineBackend::OnInitialized() {
  try {
    if (core::ClientVersion::IsValid(platform::engine::Application::Version())) {
      std::shared_ptr<const ExplicitLoginData> explicitLogin;
      {
        std::lock_guard lock(_restartParametersLock);
        // Reading the login and replacing it with null is one locked step, so a login serves one
        // opening only and a RequestRestart on another thread falls wholly before or after it. The
        // lock is released before the form opens, so no window code runs while it is held.
        explicitLogin = std::exchange(_restartParameters.ExplicitLogin, nullptr);
      }
      LoadingSceneFormNavigation::Create(std::move(explicitLogin))->Open();
      return;
    }
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Title = "Invalid application version";
    alert->Description =
        "Version should match pattern: d.dd(.d) where d is digit and value in brackets is "
        "optional. Example: 1.89, 1.89.2.";
    // Both arguments are ignored: whichever button is clicked, the application quits.
    alert->IfClick(
        [](AlertPopupNavigation&, DialogButton) { platform::engine::Application::Quit(); });
    alert->Open();
  } catch (...) {
    EngineBackendLog().Error("The first window was not opened", std::current_exception());
  }
}

void EngineBackend::OnUninitialized() {
  // A finished stop is the middle of a restart unless the application is closing. The start is
  // only requested here and left to a later OnUpdate, so the app is not started again from inside
  // its own event.
  if (!_appClosing) _requestedAction = kStartAction;
}

// Any thread, without the application lock. The restart service stored the caller's parameters
// before calling here; the later request wins.
void EngineBackend::RequestRestart() {
  if (auto* app = _app.get()) {
    // Without a restart service the stored parameters stay as they are, and the restart still goes
    // ahead.
    if (auto restartService = app->RestartService()) {
      std::lock_guard lock(_restartParametersLock);
      _restartParameters = restartService->Parameters();
    }
  }
  // Set after the parameters are stored, so they are in place when OnUpdate picks up the request.
  // The stop itself runs in OnUpdate, not on the calling thread.
  _requestedAction = kStopAction;
}

RestartParameters EngineBackend::CurrentRestartParameters() const {
  // The caller gets a copy made under the lock, which later restart requests do not change.
  std::lock_guard lock(_restartParametersLock);
  return _restartParameters;
}

void EngineBackend::OnUpdate() {
  // StopAndWait steps the app itself, so once _stopped is set, updates leave the app alone.
  if (!_app || _stopped) return;
  // The exchange takes the request and clears it in one step, so it is carried out once, and a
  // request arriving during the switch waits for the next update. For example, RequestRestart
  // stores 2; this call gets 2, leaves 0 and begins the stop. When OnUninitialized has stored 1, a
  // later call gets 1 and starts the app again.
  switch (_requestedAction.exchange(kNoAction)) {
    case kStartAction:
      // The flag changes before the start, as it does before the stop below, so it already has its
      // new value while the app's handlers run.
      _appStopping = false;
      StartApp();
      break;
    case kStopAction:
      _appStopping = true;
      // A stop already under way is left to finish: no service is stopped twice.
      if (_app->State() != core::AppUpdateState::Uninitializing) _app->Uninitialize();
      break;
    default:
      break;
  }
  // Runs with or without a request, so a start or stop begun above is stepped in the same update.
  _app->Loop(platform::engine::Time::DeltaTime());
}

void EngineBackend::OnAppPause(bool paused) {
  if (!_app || _stopped) return;
  if (paused) {
    _app->Pause();
  } else {
    _app->Resume();
  }
}

void EngineBackend::OnAppQuit() { StopAndWait(); }

// The host may go without a quit (a test's end): the services still stop before the app goes.
void EngineBackend::OnDestroy() {
  // Returns at once when a quit came first, because _stopped is already set.
  StopAndWait();
  // The slot is emptied only after the wait for the services, since they may use the executor
  // while they stop.
  if (std::exchange(_ownsExecutorSlot, false)) {
    core::ServiceCache<base::IExecutor>::Service.store(nullptr);
  }
}

// Works in any state: during the start chain, a restart's stop chain or after a failed start.
// The wait steps the stop chain, sleeping 1 ms between passes and draining the engine's queue,
// so that engine requests finishing during the stop still complete.
void EngineBackend::StopAndWait() {
  if (!_app || _stopped) return;
  // Both flags are set before the stop begins: _stopped turns away a second call, and _appClosing
  // keeps OnUninitialized from requesting a new start.
  _stopped = true;
  _appClosing = true;
  // A restart may already be stopping the app; the wait below then finishes that stop.
  if (_app->State() != core::AppUpdateState::Uninitializing) _app->Uninitialize();
  // The limit covers the whole wait, not a single pass: with a quitTimeout of 5 seconds the
  // deadline lies 5 seconds after this line, however many passes fit in. The steady clock keeps
  // changes of the system time from moving it.
  const auto deadline = std::chrono::steady_clock::now() + _refs.quitTimeout;
  const bool stopped = core::WaitUntil(
      *_app, core::AppUpdateState::Uninitialized,
      [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        platform::engine::MainThreadQueue::Shared().Drain();
      },
      deadline);
  if (stopped) return;
  EngineBackendLog().Error("Services did not stop in time");
  // The callback is optional; without it a timeout leaves only the log entry, and the method
  // returns normally.
  if (_refs.onQuitTimeout) _refs.onQuitTimeout();
}

}  // namespace game
