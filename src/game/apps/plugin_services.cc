/*
 * Creates the plugin services once, holds them in members, and later registers them with the
 * application. OnCreate builds the objects from _refs, falling back to built-in choices where an
 * optional reference is empty; AppOnRegistering creates nothing and passes on what is held, so a
 * repeated call hands over the same objects. The support service takes the most wiring, which
 * MakeSupportService does with the help of a component on the owning object.
 */
#include "game/apps/plugin_services.h"

#include <filesystem>
#include <utility>

#include "bundles/app_version.h"
#include "game/apps/game_app.h"
#include "logging/log_manager.h"
#include "platform/ads/local_ad_network.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/helpdesk/http_help_desk_sdk.h"
#include "platform/http/http_client.h"
#include "plugins/advertisement/advertisement_manager.h"
#include "plugins/device/linux_device_service.h"
#include "plugins/facebook/facebook.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_wrapper.h"

namespace game {

// The plugin objects are created here, in their fixed order, as their services come.
void PluginServices::OnCreate() {
  // The desktop keeps its reports in the data folder in the place of the crash-reporting SDK.
  _crashReportService = std::make_shared<plugins::CrashReportService>(
      std::make_shared<platform::crash_reports::LocalCrashReporter>(
          std::filesystem::path(platform::engine::Application::PersistentDataPath()) /
          platform::crash_reports::LocalCrashReporter::kFolderName));
  _nativePopupService = std::make_shared<NativePopupService>();
  _paymentService = PaymentService::Create();
  _supportService = MakeSupportService();
  // A supplied SDK is wrapped in a Facebook object first; without one, the service's default
  // constructor makes the choice. The push service below follows the same pattern.
  _facebookService = _refs.facebookSdk ? std::make_shared<FacebookService>(
                                             std::make_shared<plugins::Facebook>(_refs.facebookSdk))
                                       : std::make_shared<FacebookService>();
  _pushNotificationService =
      _refs.pushNotificationManager
          ? std::make_shared<PushNotificationService>(_refs.pushNotificationManager)
          : std::make_shared<PushNotificationService>();
  // Takes the push service just made, so the two creations cannot be swapped.
  _localNotificationService = std::make_shared<LocalNotificationService>(_pushNotificationService);
  // Has to exist before the ads service at the end of this method, whose constructor is given this
  // service's device identifier.
  _deviceService = std::make_shared<plugins::DeviceService>();
  ConfigurePlugins();
  auto advertisementStorage = std::make_shared<plugins::AdvertisementSettingStorage>();
  auto firebase = plugins::FirebaseManager::Create();
  firebase->SetSessionTimeout(300000);  // seconds, as the SDK is told
  // Ownership moves inward: the storage into the manager, then the manager into its service. The
  // locals are empty afterwards, so any further setup through them belongs before the moves.
  auto advertisementManager =
      std::make_shared<plugins::AdvertisementManager>(std::move(advertisementStorage));
  _firebaseService = std::make_shared<plugins::FirebaseService>(std::move(firebase));
  _advertisementService =
      std::make_shared<plugins::AdvertisementService>(std::move(advertisementManager));
  // Without a selector _bundleService stays null and AppOnRegistering leaves it out. The manager
  // is asked for once, here, so a later change of the selector's answer does not reach the
  // service.
  if (_refs.bundleManagerSelector) {
    _bundleService =
        std::make_shared<BundleService>(_refs.bundleManagerSelector->GetAssetBundleManager());
  }
  _viralityService = std::make_shared<ViralityService>();
  _runtimeProfilerService = std::make_shared<plugins::RuntimeProfilerService>();
  // The desktop's house-ads network answers in the place of the mobile-ads SDK.
  _adsService = std::make_shared<AdsService>(std::make_shared<platform::ads::LocalAdNetwork>(
                                                 platform::ads::LocalAdNetwork::DefaultScript()),
                                             _deviceService->DeviceUniqueIdentifier());
}

// Always returns a service, even when no wrapper could be made: that failure shows up later, as a
// null result from the provider the service is given.
std::shared_ptr<SupportService> PluginServices::MakeSupportService() {
  std::shared_ptr<platform::helpdesk::IHelpDeskSdk> sdk = _refs.helpDeskSdk;
  if (!sdk) {
    sdk = std::make_shared<platform::helpdesk::HttpHelpDeskSdk>(
        platform::http::HttpClient::Shared(), platform::engine::Application::PersistentDataPath());
  }
  // Declared outside the try block so that it stays null when Create throws. Exceptions derived
  // from std::exception end here with a debug line; others leave the method.
  std::shared_ptr<plugins::IZendeskWrapper> wrapper;
  try {
    wrapper = plugins::Zendesk::Create(sdk);
  } catch (const std::exception&) {
    // SupportService names what is wrong with the configuration.
    logging::LogManager::GetLogger<PluginServices>().Debug("No help-desk wrapper");
  }
  // An existing component is reused, so the owner does not collect a second one if this runs
  // again.
  std::shared_ptr<plugins::ZendeskBehaviour> behaviour =
      Owner().GetComponent<plugins::ZendeskBehaviour>();
  if (!behaviour) behaviour = Owner().AddComponent<plugins::ZendeskBehaviour>();
  // The plugins own the wrapper and the service borrows it: the SDK's waiting calls hold
  // commands that hold the service, so the service's provider must not hold the wrapper back.
  _zendeskWrapper = wrapper;
  // A weak pointer made from an empty shared pointer locks to null, so one check in the provider
  // covers both a wrapper that was never created and one that has since been released. The
  // behaviour is captured by shared pointer and lives as long as the provider does.
  return std::make_shared<SupportService>(
      [weak = std::weak_ptr(wrapper), behaviour](std::shared_ptr<plugins::IStateStorage> storage)
          -> std::shared_ptr<plugins::IZendeskWrapper> {
        auto wrapper = weak.lock();
        if (!wrapper) return nullptr;
        // Runs at each successful provider call with that call's storage, so the wrapper is
        // initialised before the caller gets it. The locked pointer keeps it alive meanwhile.
        wrapper->Init(behaviour, std::move(storage), platform::helpdesk::SdkLogLevel::Debug);
        return wrapper;
      });
}

// Sets a static member, so the setting holds for the whole process and outlasts this object.
void PluginServices::ConfigurePlugins() { bundles::AppVersion::AllowTwoParts = true; }

// Registered in their fixed order, each at its place, as their services come.
void PluginServices::AppOnRegistering(GameApp& app) {
  // A null pointer means the service is skipped while the others keep their relative order. After
  // OnCreate the bundle service can still be null, as can the sound and back-button services,
  // which come directly from _refs.
  if (_crashReportService) {
    app.Register(_crashReportService).AsInterface<core::ICrashReportService>();
  }
  if (_nativePopupService) {
    app.Register(_nativePopupService).AsInterface<INativePopupService>();
  }
  // This order differs from the creation order: the payment service is created before the support
  // service but registered after it. Lifecycle order follows the calls here, so rearranging
  // OnCreate does not change it.
  if (_supportService) app.Register(_supportService).AsInterface<ISupportService>();
  if (_paymentService) app.Register(_paymentService).AsInterface<IPaymentService>();
  if (_facebookService) app.Register(_facebookService).AsInterface<IFacebookService>();
  if (_pushNotificationService) {
    app.Register(_pushNotificationService).AsInterface<IPushNotificationService>();
  }
  if (_localNotificationService) {
    app.Register(_localNotificationService).AsInterface<ILocalNotificationService>();
  }
  if (_deviceService) app.Register(_deviceService).AsInterface<plugins::IDeviceService>();
  if (_advertisementService) {
    app.Register(_advertisementService).AsInterface<plugins::IAdvertisementService>();
  }
  // Comes ready-made from _refs, and one object serves all three sound interfaces.
  if (_refs.soundService) {
    app.Register(_refs.soundService)
        .AsInterface<ISoundService>()
        .AsInterface<ISoundViewService>()
        .AsInterface<ISoundPackageService>();
  }
  if (_bundleService) app.Register(_bundleService).AsInterface<IBundleService>();
  if (_viralityService) app.Register(_viralityService).AsInterface<IViralityService>();
  if (_firebaseService) app.Register(_firebaseService).AsInterface<core::IFirebaseService>();
  if (_refs.backButtonService) {
    app.Register(_refs.backButtonService).AsInterface<IBackButtonService>();
  }
  if (_runtimeProfilerService) {
    app.Register(_runtimeProfilerService).AsInterface<plugins::IRuntimeProfilerService>();
  }
  if (_adsService) {
    app.Register(_adsService).AsInterface<plugins::IAdsService>();
    app.RegisterLoop(_adsService);  // the application's last loop service
  }
}

}  // namespace game
