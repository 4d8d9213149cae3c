#include "game/apps/game_app.h"

#include <memory>

#include "core/models/events/event_queue.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/backend_state_service.h"
#include "game/apps/game_loop.h"
#include "game/apps/log_app_error_policy.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/session_restarter.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "game/models/network/error_classifier.h"
#include "game/models/network/game_server_failover.h"
#include "game/models/network/https_handler.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/common/bad_connection_service.h"
#include "game/view_models/common/clipboard_service.h"
#include "game/view_models/common/errors/logic_cmd_error_service.h"
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("GameApp");
  return log;
}

using ModelEventQueue = core::EventQueue<CompositeModel, IGameplayModel, IGameplayModelReadonly,
                                         ILoginModel, ILoginModelReadonly>;
using ModelRefreshQueue =
    core::RefreshableViewModelQueue<CompositeModel, IGameplayModelReadonly, ILoginModelReadonly>;

}  // namespace

GameApp::GameApp(core::IAppBackend& backend)
    : core::App(backend, std::make_shared<LogAppErrorPolicy>()) {}

// Each service is inserted at its place in this order, never appended; every object is new at
// each start.
void GameApp::OnRegister(core::IAppBackend& backend) {
  Register(std::make_shared<BackendStateService>(backend)).AsInterface<IBackendStateService>();
  auto restartService = std::make_shared<game::RestartService>(backend);
  _restartService.store(restartService);
  Register(restartService).AsInterface<IRestartService>();
  Register(std::make_shared<HttpsHandler>());
  Register(std::make_shared<core::NetworkCmdCoordinator>());
  Register(std::make_shared<ErrorClassifier>()).AsInterface<core::IErrorClassifier>();
  Register(std::make_shared<LogicCmdErrorService>()).AsInterface<core::ILogicCmdErrorService>();
  Register(std::make_shared<LogicCmdErrorStatistics>())
      .AsInterface<core::ILogicCmdErrorStatistics>();
  Register(std::make_shared<SignatureSeedProvider>()).AsInterface<ISignatureSeedProvider>();
  Register(std::make_shared<SessionRestarter>());
  auto serverSettings = ServerSettingsService::Create();
  Register(serverSettings);
  Register(std::make_shared<NetworkCmdFactory>()).AsInterface<INetworkCmdFactory>();
  auto serverTime = std::make_shared<ServerTimeService>();
  Register(serverTime).AsInterface<ITimeService>().AsInterface<ICorrectableTimeService>();
  auto mainThread = std::make_shared<core::MainThread>();
  Register(mainThread).AsInterface<core::IMainThread>();
  auto mainThreadEvents = std::make_shared<core::MainThreadEvents>(mainThread);
  mainThread->AddEvents(mainThreadEvents);
  Register(mainThreadEvents).AsInterface<core::IMainThreadEvents>();
  auto staticData = std::make_shared<StaticDataService>();
  Register(staticData).AsInterface<IStaticDataService>();
  auto models = std::make_shared<CompositeModelService>();
  Register(models)
      .AsInterface<core::IGuardService<CompositeModel>>()
      .AsInterface<core::IGuardService<IGameplayModel>>()
      .AsInterface<core::IGuardService<IGameplayModelReadonly>>()
      .AsInterface<core::IGuardService<ILoginModel>>()
      .AsInterface<core::IGuardService<ILoginModelReadonly>>();
  auto eventQueue = std::make_shared<ModelEventQueue>(models);
  Register(eventQueue)
      .AsInterface<core::IEventQueue<CompositeModel>>()
      .AsInterface<core::IEventQueue<IGameplayModel>>()
      .AsInterface<core::IEventQueue<IGameplayModelReadonly>>()
      .AsInterface<core::IEventQueue<ILoginModel>>()
      .AsInterface<core::IEventQueue<ILoginModelReadonly>>();
  Register(std::make_shared<Normalizer>(
               serverTime, std::make_shared<UserNormalizationTarget>(serverSettings, staticData)))
      .AsInterface<INormalizer>();
  Register(std::make_shared<core::CustomTimerFactory>()).AsInterface<core::ITimerFactory>();
  auto autoRefresh = std::make_shared<AutoRefresh>();
  Register(autoRefresh).AsInterface<IAutoRefresh>();
  Register(std::make_shared<DailyUpdates>(serverTime));
  auto cmdQueue = std::make_shared<UserLogicCmdQueue>(autoRefresh);
  Register(cmdQueue).AsInterface<IUserLogicCmdQueue>();
  Register(std::make_shared<ActivityConfirmer>(cmdQueue)).AsInterface<IActivityConfirmer>();
  Register(std::make_shared<UserThread>()).AsInterface<IUserThread>();
  Register(std::make_shared<GameServerHttpFailover>(autoRefresh, serverSettings));
  Register(std::make_shared<StaticDataCache>()).AsInterface<IStaticDataCache>();
  Register(std::make_shared<AiDebugLogService>()).AsInterface<IAiDebugService>();
  Register(std::make_shared<BattleLogService>()).AsInterface<IBattleLogService>();
  auto refreshQueue = std::make_shared<ModelRefreshQueue>(mainThread, models);
  Register(refreshQueue)
      .AsInterface<core::IRefreshableViewModelQueue<CompositeModel>>()
      .AsInterface<core::IRefreshableViewModelQueue<IGameplayModelReadonly>>()
      .AsInterface<core::IRefreshableViewModelQueue<ILoginModelReadonly>>();
  auto toViewQueue = std::make_shared<core::ToViewQueue>();
  Register(toViewQueue);
  auto toViewModelQueue = std::make_shared<core::ToViewModelQueue>();
  Register(toViewModelQueue);
  Register(std::make_shared<ClipboardService>()).AsInterface<IClipboardService>();
  Register(std::make_shared<BadConnectionService>()).AsInterface<IBadConnectionService>();
  Register(std::make_shared<UserAgreementService>()).AsInterface<IUserAgreementService>();
  auto gameLoop = std::make_shared<GameLoop>(mainThread, eventQueue, refreshQueue, toViewQueue,
                                             toViewModelQueue);
  Register(gameLoop);
  RegisterLoop(gameLoop);
}

void GameApp::OnInitialize() { Log().Info("Initializing."); }
void GameApp::OnPause() { Log().Info("Pausing."); }
void GameApp::OnResume() { Log().Info("Resuming."); }
void GameApp::OnUninitialize() { Log().Info("Uninitialized."); }

}  // namespace game
