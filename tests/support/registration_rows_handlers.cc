// The registration table's rows of the backend's handlers and the plugin component
// (registration_rows.h).
#include "support/registration_rows.h"

#include <vector>

#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/views/services/block_ui_service.h"
#include "core/views/services/layers_root.h"
#include "core/views/services/resource_manager.h"
#include "core/views/services/resources_unloader.h"
#include "core/views/services/scene_service.h"
#include "core/views/services/tooltip_service.h"
#include "core/views/services/window_service.h"
#include "game/apps/backend_state_service.h"
#include "game/apps/game_loop.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/support/service/support_service.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/session_restarter.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/apple/apple_id_service.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "game/models/login/social_platforms/social_platforms_service.h"
#include "game/models/network/error_classifier.h"
#include "game/models/network/game_server_failover.h"
#include "game/models/network/https_handler.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/models/network/strategy_factories.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/ads_service.h"
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/common/bad_connection_service.h"
#include "game/view_models/common/clipboard_service.h"
#include "game/view_models/common/errors/logic_cmd_error_service.h"
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/view_models/modules/notifications/local/local_notification_service.h"
#include "game/view_models/modules/notifications/push/push_notification_service.h"
#include "game/view_models/modules/support/support_form_service.h"
#include "game/views/common/admin_service.h"
#include "game/views/common/application_quit_service.h"
#include "game/views/common/back_button_service.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/force_login_setter.h"
#include "game/views/common/profiler.h"
#include "game/views/common/quality/quality_service.h"
#include "game/views/common/screen_service.h"
#include "game/views/common/sound/sound_service.h"
#include "game/views/common/url_service.h"
#include "game/views/common/virality_service.h"
#include "platform/engine/profiler.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/analytics/firebase_service.h"
#include "plugins/crash_reports/crash_report_service.h"
#include "plugins/device/linux_device_service.h"
#include "plugins/runtime_profiler/runtime_profiler_service.h"

namespace game::test {
// The registering handler.
std::vector<Row> RegisteringHandlerRows() {
  // Each row is built by one call: the first template argument is the concrete class, the
  // arguments after it are the interfaces it is listed under, and the string is the row's name.
  // ClientSettingsService and AppleIdService list no interface, so the class alone stands for
  // them; the other three pair a class with one interface. No row here passes the trailing
  // arguments, so none is marked kKept, unlike the rows of the plugin component. The braces build
  // the vector from an initializer list, which keeps the order written here and copies the rows,
  // so Row has to stay copyable.
  return {
      Landed<core::ClientSettingsService>("ClientSettingsService"),
      Landed<SocialPlatformsService, ISocialPlatformsService>("SocialPlatformsService"),
      Landed<DynamicLocalSettingsService, IDynamicLocalSettingsService>(
          "DynamicLocalSettingsService"),
      Landed<DynamicCloudSettingsService, IDynamicCloudSettingsService>(
          "DynamicCloudSettingsService"),
      Landed<AppleIdService>("AppleIdService"),
  };
}

// The plugin component: long-lived objects registered again at every start.
std::vector<Row> PluginComponentRows() {
  // Every row here ends in kKept, because these objects outlive a single start and are registered
  // again at the next one; a row added without it would be listed like the short-lived services of
  // the registering handler. kKept is the third argument, so the second has to be written out even
  // where it is just false. AdsService is the one row that passes kLoop in that place. Every class
  // here has at least one interface, and SoundService has three: a single row carries
  // ISoundService, ISoundViewService and ISoundPackageService, so the one object is not listed
  // three times.
  return {
      Landed<plugins::CrashReportService, core::ICrashReportService>("CrashReportService", false,
                                                                     kKept),
      Landed<NativePopupService, INativePopupService>("NativePopupService", false, kKept),
      Landed<SupportService, ISupportService>("SupportService", false, kKept),
      Landed<PaymentService, IPaymentService>("PaymentService", false, kKept),
      Landed<FacebookService, IFacebookService>("FacebookService", false, kKept),
      Landed<PushNotificationService, IPushNotificationService>("PushNotificationService", false,
                                                                kKept),
      Landed<LocalNotificationService, ILocalNotificationService>("LocalNotificationService", false,
                                                                  kKept),
      Landed<plugins::DeviceService, plugins::IDeviceService>("DeviceService", false, kKept),
      Landed<plugins::AdvertisementService, plugins::IAdvertisementService>("AdvertisementService",
                                                                            false, kKept),
      Landed<SoundService, ISoundService, ISoundViewService, ISoundPackageService>("SoundService",
                                                                                   false, kKept),
      Landed<BundleService, IBundleService>("BundleService", false, kKept),
      Landed<ViralityService, IViralityService>("ViralityService", false, kKept),
      Landed<plugins::FirebaseService, core::IFirebaseService>("FirebaseService", false, kKept),
      Landed<BackButtonService, IBackButtonService>("BackButtonService", false, kKept),
      Landed<plugins::RuntimeProfilerService, plugins::IRuntimeProfilerService>(
          "RuntimeProfilerService", false, kKept),
      Landed<AdsService, plugins::IAdsService>("AdsService", kLoop, kKept),
  };
}

// The registered handler; the engine components among them are long-lived.
std::vector<Row> RegisteredHandlerRows() {
  // Two kinds of row are mixed here. A Landed row names its class and so needs that class's header
  // above; a Pending row has only a name, which lets the list hold an entry with no type behind
  // it, as for InputService or AvatarSaver. Turning a Pending row into a Landed one means adding
  // the include and the template arguments and keeping the name. The name need not equal the
  // class: HttpCmdStrategyFactory stands for a class with a longer name and two interfaces. Just
  // five rows are kKept: AdminService, LayersRoot, ResourceManager, ResourcesUnloader and
  // SceneService; the other Landed rows use the defaults.
  return {
      Landed<AdminService>("AdminService", false, kKept),
      Landed<ApplicationQuitService, IApplicationQuitService>("ApplicationQuitService"),
      Landed<HttpCmdWebRequestStrategyFactoryWithEngineFallback, core::IHttpCmdStrategyFactory,
             IHttpRequestsFallback>("HttpCmdStrategyFactory"),
      Landed<core::LayersRoot, core::ILayerService>("LayersRoot", false, kKept),
      Landed<core::ResourceManager>("ResourceManager", false, kKept),
      Landed<core::ResourcesUnloader, core::IResourcesUnloader>("ResourcesUnloader", false, kKept),
      Landed<QualityService, IQualityService>("QualityService"),
      Landed<core::FormService, core::IFormService>("FormService"),
      Landed<core::SingleFormService, core::ISingleFormService>("SingleFormService"),
      Landed<core::PopupService, core::IPopupService>("PopupService"),
      // The error handlers' seam, not a row of the backend's own tables.
      Landed<SupportFormService, ISupportFormService>("SupportFormService"),
      Landed<core::NotificationWindowService, core::INotificationWindowService>(
          "NotificationWindowService"),
      Landed<core::TooltipService, core::ITooltipService>("TooltipService"),
      Landed<core::BlockUiService, core::IBlockUiService>("BlockUiService"),
      Landed<core::SceneService, core::ISceneService>("SceneService", false, kKept),
      Pending("InputService"),
      Pending("JoystickService"),
      Pending("SceneCameraDisablerByFormsService"),
      Pending("MinimapCameraDisablerByFormsService"),
      Pending("MapCameraDisablerByFormsService"),
      Landed<UrlService, IUrlService>("UrlService"),
      Landed<ForceLoginSetter, IForceLoginSetter>("ForceLoginSetter"),
      Pending("AvatarSaver"),
      Landed<ProfanityFilterService, IProfanityFilterService>("ProfanityFilterService"),
      Pending("HitSystemService"),
      Landed<SecureChannelFailureErrorHandleProvider, ISecureChannelFailureErrorHandleProvider>(
          "SecureChannelFailureErrorHandleProvider"),
      Landed<ScreenService, IScreenService>("ScreenService"),
      Landed<Profiler, platform::engine::IProfiler>("Profiler"),
      Landed<core::NetworkCmdAborter>("NetworkCmdAborter"),
  };
}

}  // namespace game::test
