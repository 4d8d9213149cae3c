#pragma once

// The component that creates the platform plugin services once, when it is created, and
// registers the same objects at every start (they keep their ids across restarts). Its creation
// step runs before the backend's, which uses its objects.

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/support/service/support_service.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/ads_service.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/view_models/modules/notifications/local/local_notification_service.h"
#include "game/view_models/modules/notifications/push/push_notification_service.h"
#include "game/views/common/back_button_service.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/sound/sound_service.h"
#include "game/views/common/virality_service.h"
#include "platform/engine/component.h"
#include "platform/helpdesk/help_desk_sdk.h"
#include "platform/social_logins/facebook_sdk.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/analytics/firebase_service.h"
#include "plugins/crash_reports/crash_report_service.h"
#include "plugins/device/linux_device_service.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "plugins/runtime_profiler/runtime_profiler_service.h"

namespace game {

class GameApp;

class PluginServices final : public platform::engine::Component {
 public:
  // The references an editor would set on the component; each field comes with its service.
  struct Refs {
    // The bundle service's manager comes from it; without one there is no bundle service.
    std::shared_ptr<BundleManagerSelector> bundleManagerSelector;
    std::shared_ptr<SoundService> soundService;
    std::shared_ptr<BackButtonService> backButtonService;
    // The help desk's SDK; none: the SDK over HTTP at the configuration's address.
    std::shared_ptr<platform::helpdesk::IHelpDeskSdk> helpDeskSdk;
    // The Facebook SDK the Facebook service's plugin calls; none: the platform's own.
    std::shared_ptr<platform::social_logins::IFacebookSdk> facebookSdk;
    // The platform's push manager; none: the platform's own (Linux has none).
    std::shared_ptr<plugins::IPushNotificationManager> pushNotificationManager;
  };

  explicit PluginServices(Refs refs = {}) : _refs(std::move(refs)) {}

  // Empty until the device service is created here.
  std::shared_ptr<plugins::IDeviceService> DeviceService() const { return _deviceService; }

  // The plugin registrations, in their fixed order; raised by the application's OnRegistered
  // before the backend's own registrations.
  void AppOnRegistering(GameApp& app);

  // The plugins' start configuration (two-part version texts such as "1.89" allowed); the
  // creation step does the same.
  static void ConfigurePlugins();

 protected:
  void OnCreate() override;

 private:
  // The support service over the help-desk wrapper (made once here, initialised at every start
  // with the behaviour on this component's object). A configuration the wrapper cannot use
  // leaves support unavailable.
  std::shared_ptr<SupportService> MakeSupportService();

  Refs _refs;
  std::shared_ptr<plugins::CrashReportService> _crashReportService;
  std::shared_ptr<NativePopupService> _nativePopupService;
  std::shared_ptr<PaymentService> _paymentService;
  std::shared_ptr<plugins::IZendeskWrapper> _zendeskWrapper;
  std::shared_ptr<SupportService> _supportService;
  std::shared_ptr<FacebookService> _facebookService;
  std::shared_ptr<PushNotificationService> _pushNotificationService;
  std::shared_ptr<LocalNotificationService> _localNotificationService;
  std::shared_ptr<plugins::DeviceService> _deviceService;
  std::shared_ptr<plugins::AdvertisementService> _advertisementService;
  std::shared_ptr<BundleService> _bundleService;
  std::shared_ptr<ViralityService> _viralityService;
  std::shared_ptr<plugins::FirebaseService> _firebaseService;
  std::shared_ptr<plugins::RuntimeProfilerService> _runtimeProfilerService;
  std::shared_ptr<AdsService> _adsService;
};

}  // namespace game
