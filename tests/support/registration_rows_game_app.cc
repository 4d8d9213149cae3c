// The registration table's rows of GameApp::OnRegister (registration_rows.h).
#include "support/registration_rows.h"

#include <vector>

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
#include "game/apps/game_app_services.h"
#include "game/apps/game_loop.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/common/localization/localization.h"
#include "game/models/common/localization/text_resources_service.h"
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/alliances/alliance_loader.h"
#include "game/models/gameplay/modules/alliances/commands/user_notes_cmd_loader.h"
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
#include "game/view_models/modules/notifications/game/game_notification_service.h"
#include "game/views/common/application_quit_service.h"
#include "game/views/common/force_login_setter.h"
#include "game/views/common/privacy_police_service.h"
#include "game/views/common/url_service.h"
#include "game/views/modules/hud/hero_state_service.h"
#include "plugins/device/linux_device_service.h"

namespace game::test {
// GameApp::OnRegister.
std::vector<Row> GameAppOnRegisterRows() {
  // Row order is part of the data, so a new row belongs at its place in the start sequence.
  // Building the table resolves nothing: the lookups sit in lambdas that query core::App when
  // called. The first type of a Landed row is the owner, and each further type must resolve to
  // that same object; with no further type, only the owner's presence is checked. The quoted name
  // is written by hand and may differ from the owner type, as "EventQueue" does for
  // ModelEventQueue. Pending rows carry empty unresolved and id functions, and calling those
  // throws std::bad_function_call, so test landed first.
  return {
      Landed<BackendStateService, core::IBackendStateService>("BackendStateService"),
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
      Landed<AllianceLoader, IAllianceLoader>("AllianceLoader"),
      Landed<UserThread, IUserThread>("UserThread"),
      Landed<GameServerHttpFailover>("GameServerHttpFailover"),
      Landed<StaticDataCache, IStaticDataCache>("StaticDataCache"),
      Landed<AiDebugLogService, IAiDebugService>("AiDebugLogService"),
      Landed<BattleLogService, IBattleLogService>("BattleLogService"),
      Landed<UserNotesCmdLoader, IUserNotesLoader>("UserNotesCmdLoader"),
      Landed<ModelRefreshQueue, core::IRefreshableViewModelQueue<CompositeModel>,
             core::IRefreshableViewModelQueue<IGameplayModelReadonly>,
             core::IRefreshableViewModelQueue<ILoginModelReadonly>>("RefreshableViewModelQueue"),
      Landed<core::ToViewQueue>("ToViewQueue"),
      Landed<core::ToViewModelQueue>("ToViewModelQueue"),
      Landed<ClipboardService, IClipboardService>("ClipboardService"),
      Landed<TextResourcesService, plugins::ITextResourcesService>("TextResourcesService"),
      Landed<PrivacyPoliceService, IPrivacyPoliceResourceService>("PrivacyPoliceService"),
      Landed<Localization, core::ILocalization, plugins::ILocalizationStorage>("Localization"),
      Pending("AiService", kLoop),
      Pending("WeatherService", kLoop),
      Pending("SceneMapPosService", kLoop),
      Pending("SceneEnvironmentService"),
      Pending("AdviserService", kLoop),
      Landed<GameNotificationService, IGameNotificationService>("GameNotificationService"),
      Landed<HeroStateService, IHeroStateService>("HeroStateService"),
      Pending("LightingService"),
      Landed<BadConnectionService, IBadConnectionService>("BadConnectionService"),
      Landed<UserAgreementService, IUserAgreementService>("UserAgreementService"),
      Landed<GameLoop>("GameLoop", kLoop),
  };
}

}  // namespace game::test
