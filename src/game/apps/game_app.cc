/*
 * Builds the application's core services, registers each under the interfaces others look it up
 * by, and then hands a few of them on to three further registration parts. The hand-over goes
 * through one Registered value on the stack: the parts read the shared pointers they need from it,
 * and the model part also writes two back. The order of the calls is part of the behaviour,
 * because it becomes the order in which services initialise. Apart from registration, the
 * lifecycle hooks just write a log line.
 */
#include "game/apps/game_app.h"

#include <memory>

#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "game/apps/backend_state_service.h"
#include "game/apps/game_app_services.h"
#include "game/apps/log_app_error_policy.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/session_restarter.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/network/error_classifier.h"
#include "game/models/network/https_handler.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/view_models/common/errors/logic_cmd_error_service.h"
#include "game/view_models/common/errors/logic_cmd_error_statistics.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on the first call and the reference kept; initialising a function-local
// static is thread-safe, and nothing is looked up during static initialisation.
logging::ILog& GameAppLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("GameApp");
  return log;
}

}  // namespace

GameApp::GameApp(core::IAppBackend& backend)
    : core::App(backend, std::make_shared<LogAppErrorPolicy>()) {}

// Each service is inserted at its place in this order, which the Register... parts continue,
// never appended; every object is new at each start.
void GameApp::OnRegister(core::IAppBackend& backend) {
  Register(std::make_shared<BackendStateService>(backend))
      .AsInterface<core::IBackendStateService>();
  // The type is written game::RestartService because inside GameApp the plain name finds the
  // accessor of the same name. The object is published through the atomic pointer as well as
  // registered, so RestartService() can return it on any thread without asking the application.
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
  // The events object needs the main thread at construction and the main thread needs the events
  // afterwards, so the pair is linked in two steps.
  auto mainThreadEvents = std::make_shared<core::MainThreadEvents>(mainThread);
  mainThread->AddEvents(mainThreadEvents);
  Register(mainThreadEvents).AsInterface<core::IMainThreadEvents>();
  auto staticData = std::make_shared<StaticDataService>();
  Register(staticData).AsInterface<IStaticDataService>();
  // The fields are filled in declaration order. Models and EventQueue start out null and are set
  // by RegisterModels, which therefore has to run before RegisterViewQueuesAndLoop;
  // RegisterModelServices reads neither.
  Registered registered{mainThread, serverTime, serverSettings, staticData, nullptr, nullptr};
  RegisterModels(registered);
  RegisterModelServices(registered);
  RegisterViewQueuesAndLoop(registered);
}

void GameApp::OnInitialize() { GameAppLog().Info("Initializing."); }
void GameApp::OnPause() { GameAppLog().Info("Pausing."); }
void GameApp::OnResume() { GameAppLog().Info("Resuming."); }
void GameApp::OnUninitialize() { GameAppLog().Info("Uninitialized."); }

}  // namespace game
