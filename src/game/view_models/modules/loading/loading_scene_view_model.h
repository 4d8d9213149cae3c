#pragma once

// The start-up loading screen: the view model of LoadingSceneForm drives the road from the
// enabled form to the first scene, one step starting the next from its success:
//   authenticate (with the restart's forced login, else the social platform's credentials on a
//   device that has no stored authentication state) -> hand the reply's manifest to the bundle
//   service -> sign in (a refusal for the user agreement runs the consent, then signs in again;
//   a newer published build shows the version alert, which goes on either way) -> for a new
//   player, ask before a large download -> download the required bundles (a new player watches
//   the video meanwhile) -> warm them up -> load the sound packages -> open the first scene (the
//   map, or the location the hero stands in), once the sounds and the video have both ended ->
//   close the form when the scene has opened -> open the popup that greets the first entry (the
//   death popup of a revived hero on the map, the hero selection in a location, else the map
//   event's popup and the first popup), and link the account to the platform's game service
//   after the death popup or the hero selection has closed.
// Progress is one weighted bar (LoadingProgress over LoadingPart, total weight 18) with the label
// of the step reported last. A failed step hands its error to the command error service and the
// road stops under the error popup; an exception thrown by a step goes there as Auth("Login"),
// and when the error service itself throws, a native "Login" dialog shows both messages.
//
// Ownership: the view model holds every command, bundle loading, sound handler and navigation of
// the road until it ends (a loading over no bundles ends inside its start call, so several steps
// can run in one call stack); their callbacks reach it weakly. The steps after the first scene
// live in FirstEntry, which the greeting popups' close handlers hold: they run after the form,
// and with it the view model, has gone. Threads: main thread only; the
// commands are made there and deliver their callbacks there.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/models/common/quality/quality_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/social_platforms_service.h"
#include "game/view_models/common/screen_service.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/modules/gdpr/gdpr_view_model.h"
#include "game/view_models/modules/loading/first_popup_opener.h"
#include "game/view_models/modules/loading/loading_progress.h"
#include "game/view_models/modules/loading/loading_scene_form_navigation.h"
#include "json/contracts/enum_names.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/device/device_service.h"

namespace game {

class LoadingSceneViewModel final : public core::WindowSimpleViewModel<LoadingSceneFormNavigation> {
 public:
  // The parts of the bar, in install order; weights 1, 2, 3, 4, 4, 2, 1, 1.
  enum class LoadingPart : int32_t {
    Empty = 0,
    Authenticate = 1,
    SignIn = 2,
    LoadRequiredBundles = 3,
    BundlesWarmUp = 4,
    InitializeCommunity = 5,
    LoadRequiredSoundPackages = 6,
    OpenScene = 7,
  };

  // A first scene not opened this long after its request is reported as a timeout.
  static constexpr int32_t SceneOpenTimeoutSeconds = 120;

  static constexpr std::string_view NewVersionAvailableTitleLKey =
      "l10n:internal/error/specific-logic/invalid-client-version#title";
  static constexpr std::string_view NewVersionAvailableLKey =
      "l10n:loading-scene/lite-update#message";
  static constexpr std::string_view BundlesDownloadTitleKey =
      "l10n:loading-scene/bundles-popup#label";
  static constexpr std::string_view BundlesDownloadDescription =
      "l10n:loading-scene/bundles-popup-size#description";

  core::BoolProperty BundlesLoading;
  core::DoubleProperty Progress;
  core::DoubleProperty MaxProgress{1.0};
  core::DoubleProperty LoadingProgress;
  core::DoubleProperty MaxLoadingProgress{1.0};
  core::StringProperty GameVersion;
  core::StringProperty ItemsToLoad;
  core::StringProperty LoadingStatus;
  core::StringProperty LoadedBytes;  // for the view; no step sets it

  // A view model dropped without a disable leaves no armed timer behind.
  ~LoadingSceneViewModel() override { DisposeWatchdog(); }

  VIEW_MODEL(LoadingSceneViewModel, core::WindowSimpleViewModel<LoadingSceneFormNavigation>,
             VM_FIELD(BundlesLoading), VM_FIELD(Progress), VM_FIELD(MaxProgress),
             VM_FIELD(LoadingProgress), VM_FIELD(MaxLoadingProgress), VM_FIELD(GameVersion),
             VM_FIELD(ItemsToLoad), VM_FIELD(LoadingStatus), VM_FIELD(LoadedBytes))

  // The weighted amount a part reported last (weight times its fraction); 0 before the enable.
  double GetReported(LoadingPart part) const;

  // The size alert's argument: the bytes in megabytes of single precision, as "{0:0.00}" shows it.
  static float MegabytesOf(int64_t bytes) noexcept;

 protected:
  // Starts the road; nothing else starts it.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  using Progress_t = game::LoadingProgress<LoadingPart>;

  void Authenticate();
  std::shared_ptr<const ExplicitLoginData> TryCreateExplicitLoginData();
  void SetManifest(const std::optional<EngineManifestDtoV2>& manifest);
  std::string CachedCdnUrl();
  void SignIn(const UserSocialData& socialData);
  void OnSignedIn(bool isUserRevived, bool isNewUser, int32_t lastClientVersion,
                  const std::shared_ptr<const GameSettings>& gameSettings);
  void OnSignInFailed(const UserSocialData& socialData, const std::exception_ptr& e);
  void CheckRequiredAssetsSize();
  void LoadRequiredBundles();
  void OpenVideo();
  void WarmUp();
  void LoadRequiredSoundPackages();
  // The revived flag chooses the popup after the map opens.
  void OpenScene(bool isRevive);
  // Moves the listener, closes the form, then opens the greeting popups.
  void OnSceneOpened(core::LayerId listenerLayer, const std::function<void()>& greet);
  void GreetOnTheMap(bool isRevive);
  void GreetInTheLocation(int32_t genderChanges);
  // The watchdog of the first scene's request, on the timers' schedule; its firing hands itself
  // to the main thread.
  void StartSceneWatchdog(const std::string& sceneName);
  void DisposeWatchdog();
  void SetBundleProgress(LoadingPart part, int32_t current, int32_t total);
  void SetFullProgress(int32_t current, int32_t total);
  void SetSoundBankLoadingProgress(float progress);
  void ReportDownloadFailure(std::string_view source, const std::string& message);
  void LogEvent(std::string_view name, const core::IFirebaseService::Parameters& parameters = {});
  // The seconds since the current step began, "F1" invariant.
  std::string ElapsedSeconds() const;
  void OnError(const std::exception_ptr& e);
  // Hands a failure to the error service as Auth("Login"); when that fails too, a native "Login"
  // dialog shows both messages.
  static void ReportLoadingError(core::ILogicCmdErrorService& errorService,
                                 const std::exception_ptr& e);

  // The steps after the first scene has opened. The popups' close handlers that hold it may
  // outlive the view model, so it keeps the services it uses. Main thread.
  struct FirstEntry final {
    bool isNewUser = false;
    std::shared_ptr<FirstPopupOpener> firstPopupOpener;
    std::shared_ptr<core::IGuardService<IGameplayModelReadonly>> models;
    std::shared_ptr<ISocialPlatformsService> socialPlatforms;
    std::shared_ptr<core::ILogicCmdErrorService> errorService;

    // The map event's popup, then, whatever it answered, the first popup.
    void TryOpenPopups() const;
    void TryShowFirstPopup() const;
    void TryConnectToStore() const;
    // Runs `step`, reporting what it throws.
    void Run(const std::function<void(const FirstEntry&)>& step) const;
  };
  std::shared_ptr<const FirstEntry> MakeFirstEntry();

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IUrlService> _urlService = core::PullRequired<IUrlService>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<ISoundService> _soundService = core::PullRequired<ISoundService>();
  core::Dep<IBundleService> _bundleService = core::PullRequired<IBundleService>();
  core::Dep<ISoundPackageService> _soundPackageService = core::PullRequired<ISoundPackageService>();
  core::Dep<IQualityService> _qualityService = core::PullRequired<IQualityService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<ISocialPlatformsService> _socialPlatforms =
      core::PullRequired<ISocialPlatformsService>();
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
  core::Dep<IDynamicCloudSettingsService> _cloudSettings =
      core::PullRequired<IDynamicCloudSettingsService>();
  core::Dep<core::IFirebaseService> _analytics = core::Pull<core::IFirebaseService>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
  core::Dep<IScreenService> _screenService = core::PullRequired<IScreenService>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  // Optional: without it the app-tracking request before the sign-in is skipped.
  core::Dep<plugins::IAdvertisementService> _advertisement =
      core::Pull<plugins::IAdvertisementService>();
  core::Dep<core::ITimerFactory> _timerFactory = core::PullRequired<core::ITimerFactory>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();

  std::shared_ptr<GDPRViewModel> _gdpr = std::make_shared<GDPRViewModel>();
  std::shared_ptr<FirstPopupOpener> _firstPopupOpener = std::make_shared<FirstPopupOpener>();
  std::unique_ptr<Progress_t> _progress;
  bool _isUserRevived = false;
  bool _isNewUser = false;
  base::DateTime _startTime = base::DateTime::UtcNow();
  bool _videoFinished = true;
  std::optional<int64_t> _requiredBundleSize;
  bool _sceneRequested = false;  // the first scene opens once
  bool _sceneOpened = false;
  std::shared_ptr<core::ITimer> _watchdog;

  // What the road holds until it ends.
  std::shared_ptr<void> _command;
  std::shared_ptr<ILoggedBundlesLoading> _loading;
  std::shared_ptr<IAssetBundleLoadingProgressHandler> _soundHandler;
  std::shared_ptr<core::INavigation> _popup;
  std::shared_ptr<core::INavigation> _video;
  std::shared_ptr<core::INavigation> _scene;
};

JSON_ENUM(LoadingSceneViewModel::LoadingPart, Empty, Authenticate, SignIn, LoadRequiredBundles,
          BundlesWarmUp, InitializeCommunity, LoadRequiredSoundPackages, OpenScene);

}  // namespace game
