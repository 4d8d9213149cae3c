// The whole registration table of one start, in order, each row landed (with the interfaces it
// must resolve) or pending. A row moved, duplicated or registered without its entry here fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/type_name.h"
#include "core/app/app.h"
#include "core/models/events/event_queue.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/backend_state_service.h"
#include "game/apps/game_loop.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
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
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/common/bad_connection_service.h"
#include "game/view_models/common/clipboard_service.h"
#include "game/view_models/common/errors/logic_cmd_error_service.h"
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/views/common/application_quit_service.h"
#include "game/views/common/force_login_setter.h"
#include "game/views/common/url_service.h"
#include "plugins/device/linux_device_service.h"
#include "support/app_assembly.h"

namespace game {
namespace {

using core::App;
using ModelEventQueue = core::EventQueue<CompositeModel, IGameplayModel, IGameplayModelReadonly,
                                         ILoginModel, ILoginModelReadonly>;
using ModelRefreshQueue =
    core::RefreshableViewModelQueue<CompositeModel, IGameplayModelReadonly, ILoginModelReadonly>;

// Whether a row's object is new at every start or the same long-lived object registered again.
enum class Lifetime { PerStart, LongLived };

struct Row {
  std::string name;
  // For a landed row: the short type name its registration reports.
  std::string registeredName;
  bool loop = false;
  bool landed = false;
  Lifetime lifetime = Lifetime::PerStart;
  // For a landed row: the interfaces that do not resolve to the owner (empty when all do).
  std::function<std::vector<std::string>()> unresolved;
  // For a landed row: the owner's id in the registry.
  std::function<int64_t()> id;
};

template <class TOwner, class TInterface>
void CheckInterface(std::vector<std::string>& failures) {
  auto owner = App::Get<TOwner>();
  auto facet = App::Get<TInterface>();
  if (!owner || !facet ||
      dynamic_cast<const void*>(owner.get()) != dynamic_cast<const void*>(facet.get())) {
    failures.push_back(base::ShortTypeName<TInterface>());
  }
}

template <class TOwner, class... TInterfaces>
Row Landed(std::string name, bool loop = false, Lifetime lifetime = Lifetime::PerStart) {
  Row row{std::move(name), base::ShortTypeName<TOwner>(), loop, true, lifetime, nullptr, nullptr};
  row.unresolved = [] {
    std::vector<std::string> failures;
    if (!App::Get<TOwner>()) failures.push_back(base::ShortTypeName<TOwner>());
    (CheckInterface<TOwner, TInterfaces>(failures), ...);
    return failures;
  };
  row.id = [] {
    auto owner = App::Get<TOwner>();
    return owner ? owner->Id() : int64_t{-1};
  };
  return row;
}

Row Pending(std::string name, bool loop = false, Lifetime lifetime = Lifetime::PerStart) {
  return Row{std::move(name), "", loop, false, lifetime, nullptr, nullptr};
}

constexpr bool kLoop = true;
constexpr Lifetime kKept = Lifetime::LongLived;

// The backend's registering handler, GameApp::OnRegister, the plugin component, the backend's
// registered handler.
std::vector<Row> Table() {
  return {
      // The registering handler.
      Landed<core::ClientSettingsService>("ClientSettingsService"),
      Landed<SocialPlatformsService, ISocialPlatformsService>("SocialPlatformsService"),
      Landed<DynamicLocalSettingsService, IDynamicLocalSettingsService>(
          "DynamicLocalSettingsService"),
      Pending("DynamicCloudSettingsService"),
      Landed<AppleIdService>("AppleIdService"),
      // GameApp::OnRegister.
      Landed<BackendStateService, IBackendStateService>("BackendStateService"),
      Landed<RestartService, IRestartService>("RestartService"),
      Landed<HttpsHandler>("HttpsHandler"),
      Landed<core::NetworkCmdCoordinator>("NetworkCmdCoordinator"),
      Landed<ErrorClassifier, core::IErrorClassifier>("ErrorClassifier"),
      Landed<LogicCmdErrorService, core::ILogicCmdErrorService>("LogicCmdErrorService"),
      Landed<LogicCmdErrorStatistics, core::ILogicCmdErrorStatistics>("LogicCmdErrorStatistics"),
      Landed<SignatureSeedProvider, ISignatureSeedProvider>("SignatureSeedProvider"),
      Landed<SessionRestarter>("SessionRestarter"),
      Landed<ServerSettingsService>("ServerSettingsService"),
      Landed<NetworkCmdFactory, INetworkCmdFactory>("NetworkCmdFactory"),
      Landed<ServerTimeService, ITimeService, ICorrectableTimeService>("ServerTimeService"),
      Landed<core::MainThread, core::IMainThread>("MainThread"),
      Landed<core::MainThreadEvents, core::IMainThreadEvents>("MainThreadEvents"),
      Landed<StaticDataService, IStaticDataService>("StaticDataService"),
      Landed<CompositeModelService, core::IGuardService<CompositeModel>,
             core::IGuardService<IGameplayModel>, core::IGuardService<IGameplayModelReadonly>,
             core::IGuardService<ILoginModel>, core::IGuardService<ILoginModelReadonly>>(
          "CompositeModelService"),
      Landed<ModelEventQueue, core::IEventQueue<CompositeModel>, core::IEventQueue<IGameplayModel>,
             core::IEventQueue<IGameplayModelReadonly>, core::IEventQueue<ILoginModel>,
             core::IEventQueue<ILoginModelReadonly>>("EventQueue"),
      Landed<Normalizer, INormalizer>("Normalizer"),
      Landed<core::CustomTimerFactory, core::ITimerFactory>("CustomTimerFactory"),
      Landed<AutoRefresh, IAutoRefresh>("AutoRefresh"),
      Landed<DailyUpdates>("DailyUpdates"),
      Landed<UserLogicCmdQueue, IUserLogicCmdQueue>("UserLogicCmdQueue"),
      Landed<ActivityConfirmer, IActivityConfirmer>("ActivityConfirmer"),
      Pending("AllianceLoader"),
      Landed<UserThread, IUserThread>("UserThread"),
      Landed<GameServerHttpFailover>("GameServerHttpFailover"),
      Landed<StaticDataCache, IStaticDataCache>("StaticDataCache"),
      Landed<AiDebugLogService, IAiDebugService>("AiDebugLogService"),
      Landed<BattleLogService, IBattleLogService>("BattleLogService"),
      Landed<ModelRefreshQueue, core::IRefreshableViewModelQueue<CompositeModel>,
             core::IRefreshableViewModelQueue<IGameplayModelReadonly>,
             core::IRefreshableViewModelQueue<ILoginModelReadonly>>("RefreshableViewModelQueue"),
      Landed<core::ToViewQueue>("ToViewQueue"),
      Landed<core::ToViewModelQueue>("ToViewModelQueue"),
      Landed<ClipboardService, IClipboardService>("ClipboardService"),
      Pending("TextResourcesService"),
      Pending("PrivacyPoliceService"),
      Pending("Localization"),
      Pending("AiService", kLoop),
      Pending("WeatherService", kLoop),
      Pending("SceneMapPosService", kLoop),
      Pending("SceneEnvironmentService"),
      Pending("AdviserService", kLoop),
      Pending("GameNotificationService"),
      Pending("HeroStateService"),
      Pending("LightingService"),
      Landed<BadConnectionService, IBadConnectionService>("BadConnectionService"),
      Landed<UserAgreementService, IUserAgreementService>("UserAgreementService"),
      Landed<GameLoop>("GameLoop", kLoop),
      // The plugin component: long-lived objects registered again at every start.
      Pending("CrashReportService", false, kKept),
      Landed<NativePopupService, INativePopupService>("NativePopupService", false, kKept),
      Pending("SupportService", false, kKept),
      Pending("PaymentService", false, kKept),
      Landed<FacebookService, IFacebookService>("FacebookService", false, kKept),
      Pending("PushNotificationService", false, kKept),
      Pending("LocalNotificationService", false, kKept),
      Landed<plugins::DeviceService, plugins::IDeviceService>("DeviceService", false, kKept),
      Pending("AdvertisementService", false, kKept),
      Pending("SoundService", false, kKept),
      Pending("BundleService", false, kKept),
      Pending("ViralityService", false, kKept),
      Pending("FirebaseService", false, kKept),
      Pending("BackButtonService", false, kKept),
      Pending("RuntimeProfilerService", false, kKept),
      Pending("AdsService", kLoop, kKept),
      // The registered handler; the engine components among them are long-lived.
      Pending("AdminService", false, kKept),
      Landed<ApplicationQuitService, IApplicationQuitService>("ApplicationQuitService"),
      Landed<HttpCmdWebRequestStrategyFactoryWithEngineFallback, core::IHttpCmdStrategyFactory,
             IHttpRequestsFallback>("HttpCmdStrategyFactory"),
      Pending("LayersRoot", false, kKept),
      Pending("ResourceManager", false, kKept),
      Pending("ResourcesUnloader", false, kKept),
      Pending("QualityService"),
      Pending("FormService"),
      Pending("SingleFormService"),
      Pending("PopupService"),
      Pending("NotificationWindowService"),
      Pending("TooltipService"),
      Pending("BlockUiService"),
      Pending("SceneService", false, kKept),
      Pending("InputService"),
      Pending("JoystickService"),
      Pending("SceneCameraDisablerByFormsService"),
      Pending("MinimapCameraDisablerByFormsService"),
      Pending("MapCameraDisablerByFormsService"),
      Landed<UrlService, IUrlService>("UrlService"),
      Landed<ForceLoginSetter, IForceLoginSetter>("ForceLoginSetter"),
      Pending("AvatarSaver"),
      Pending("ProfanityFilterService"),
      Pending("HitSystemService"),
      Landed<SecureChannelFailureErrorHandleProvider, ISecureChannelFailureErrorHandleProvider>(
          "SecureChannelFailureErrorHandleProvider"),
      Pending("ScreenService"),
      Pending("Profiler"),
      Landed<core::NetworkCmdAborter>("NetworkCmdAborter"),
  };
}

std::vector<std::string> LandedNames(const std::vector<Row>& table) {
  std::vector<std::string> names;
  for (const auto& row : table) {
    if (row.landed) names.push_back(row.registeredName);
  }
  return names;
}

class RegistrationOrderTest : public ::testing::Test {
 protected:
  // Records the registrations of every start, from the first.
  void Start() {
    assembly = std::make_unique<test::AppAssembly>([this](GameApp& app) {
      app.OnServiceRegistered.Subscribe([this](const std::shared_ptr<core::IService>& service) {
        const core::IService& object = *service;
        registered.push_back(base::TypeName(typeid(object), false));
      });
    });
    ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  }

  std::vector<std::string> registered;
  std::unique_ptr<test::AppAssembly> assembly;
};

TEST_F(RegistrationOrderTest, TheTableHoldsEveryRowOfTheFourGroups) {
  EXPECT_EQ(Table().size(), 5u + 47u + 16u + 28u);
}

TEST_F(RegistrationOrderTest, LandedRowsRegisterInTableOrderAndResolveToTheirOwner) {
  Start();
  const auto table = Table();
  EXPECT_EQ(registered, LandedNames(table));
  for (const auto& row : table) {
    if (row.landed) {
      EXPECT_THAT(row.unresolved(), ::testing::IsEmpty()) << row.name;
    }
  }
}

TEST_F(RegistrationOrderTest, TheLoopListHoldsTheLandedLoopRowsInOrder) {
  Start();
  std::vector<std::string> expected;
  for (const auto& row : Table()) {
    if (row.landed && row.loop) expected.push_back(row.registeredName);
  }
  std::vector<std::string> loops;
  for (const auto& loopable : assembly->App().Loopables()) {
    const core::ILoopable& object = *loopable;
    loops.push_back(base::TypeName(typeid(object), false));
  }
  EXPECT_EQ(loops, expected);
}

TEST_F(RegistrationOrderTest, ARestartMakesNewPerStartObjectsAndKeepsLongLivedOnes) {
  Start();
  const auto table = Table();
  std::map<std::string, int64_t> before;
  for (const auto& row : table) {
    if (row.landed) before[row.name] = row.id();
  }
  registered.clear();
  assembly->backend->RequestRestart();
  assembly->RunFrames(1);
  ASSERT_TRUE(assembly->RunUntil(core::AppUpdateState::Loop));
  EXPECT_EQ(registered, LandedNames(table));
  for (const auto& row : table) {
    if (!row.landed) continue;
    if (row.lifetime == Lifetime::PerStart) {
      EXPECT_GT(row.id(), before[row.name]) << row.name;
    } else {
      EXPECT_EQ(row.id(), before[row.name]) << row.name;
    }
  }
}

}  // namespace
}  // namespace game
