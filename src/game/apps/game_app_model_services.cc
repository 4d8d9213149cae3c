// GameApp::OnRegister's part for the services around the player's model: the normalizer, the
// timers, the auto-refresh, the player's command queue and their neighbours.
#include <memory>

#include "core/models/timers/custom_timer_factory.h"
#include "game/apps/game_app.h"
#include "game/apps/game_app_services.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/modules/alliances/alliance_loader.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/user_notes_cmd_loader.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/network/game_server_failover.h"
#include "game/view_models/common/ai_debug_log_service.h"

namespace game {

// Takes three services that OnRegister has already created and writes nothing back into
// registered, since the view part needs none of the objects made here. Locals are kept just for
// the objects that a later constructor in this method takes; the rest are created inside their
// Register call.
void GameApp::RegisterModelServices(Registered& registered) {
  const auto& serverTime = registered.ServerTime;
  const auto& serverSettings = registered.ServerSettings;
  const auto& staticData = registered.StaticData;
  // The normalization target is not registered itself: it is handed straight to the normalizer,
  // together with the same settings and static data objects that the application holds.
  Register(std::make_shared<Normalizer>(
               serverTime, std::make_shared<UserNormalizationTarget>(serverSettings, staticData)))
      .AsInterface<INormalizer>();
  Register(std::make_shared<core::CustomTimerFactory>()).AsInterface<core::ITimerFactory>();
  // Kept in a local because the command queue and the failover below must be given this very
  // object, not a second AutoRefresh with a state of its own.
  auto autoRefresh = std::make_shared<AutoRefresh>();
  Register(autoRefresh).AsInterface<IAutoRefresh>();
  Register(std::make_shared<DailyUpdates>(serverTime));
  // A chain of constructor arguments fixes the order here: the auto-refresh goes into the queue,
  // and the queue into the activity confirmer.
  auto cmdQueue = std::make_shared<UserLogicCmdQueue>(autoRefresh);
  Register(cmdQueue).AsInterface<IUserLogicCmdQueue>();
  Register(std::make_shared<ActivityConfirmer>(cmdQueue)).AsInterface<IActivityConfirmer>();
  // GetAllianceCmd::Make is passed as a callable and not called here, so no command is created
  // during registration.
  Register(std::make_shared<AllianceLoader>(GetAllianceCmd::Make)).AsInterface<IAllianceLoader>();
  Register(std::make_shared<UserThread>()).AsInterface<IUserThread>();
  Register(std::make_shared<GameServerHttpFailover>(autoRefresh, serverSettings));
  Register(std::make_shared<StaticDataCache>()).AsInterface<IStaticDataCache>();
  Register(std::make_shared<AiDebugLogService>()).AsInterface<IAiDebugService>();
  Register(std::make_shared<BattleLogService>()).AsInterface<IBattleLogService>();
  Register(std::make_shared<UserNotesCmdLoader>()).AsInterface<IUserNotesLoader>();
}

}  // namespace game
