#pragma once

// The developers' admin form: the developer buttons of its table (each an operation below, in
// declaration order), a few commands and switches bound by name, and three embedded panels: the
// crash tests, the scene fill panel and the world-map coordinates panel. The buttons drive other
// services by hand: local notices, the stored sign-in state, restarts, test analytics events and
// errors, debug logs and the response throttle, the player's place, and the feature and
// developer windows.
//
// The operations catch nothing: a failure leaves the operation and reaches the view input's
// dispatch, which logs it. Model data is read under the gameplay model's read guard and changed
// only under its edit guard. Main thread.
//
// The operations live in four sources by family: this header's .cc (the list, the windows and
// the switches), _records.cc (local notices, the stored records, the player's place) and
// _server_tests.cc (commands, analytics and failures sent by hand).

#include <memory>

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/network/bottleneck_channel_factory.h"
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/common/virality_service.h"
#include "game/view_models/modules/admin/crash_debug_view_model.h"
#include "game/view_models/modules/admin/dev_button.h"
#include "game/view_models/modules/admin/navigation/admin_form_navigation.h"
#include "game/view_models/modules/admin/scene_fill_view_model.h"
#include "game/view_models/modules/debug_utils/coordinates_panel_view_model.h"
#include "plugins/device/device_service.h"

namespace logging {
class ILog;
}  // namespace logging

namespace game {

struct Challenge;

class AdminFormViewModel final : public core::WindowSimpleViewModel<AdminFormNavigation> {
 public:
  // The analytics tag and the code of the hand-made failures.
  static constexpr const char* kTestHttpErrorTag =
      "Test.EventTag123_SomeDataWithAllPossibleValidationErrors";
  static constexpr const char* kTestErrorMessage = "This is TEST exception throw!!!";

  // The embedded panels, made by the constructor (named with their namespace: the members carry
  // the types' names).
  std::shared_ptr<game::CrashDebugViewModel> CrashDebugViewModel;
  std::shared_ptr<game::SceneFillViewModel> SceneFillViewModel;
  std::shared_ptr<game::CoordinatesPanelViewModel> CoordinatesPanelViewModel;
  // The switches' states as last read here; false until first toggled.
  core::BoolProperty BattleLogsEnabled;
  core::BoolProperty AiLogsEnabled;
  // The code of the test error.
  core::IntProperty ErrorCode;
  core::Collection<DevButton> Buttons;

  VIEW_MODEL(AdminFormViewModel, core::WindowSimpleViewModel<AdminFormNavigation>,
             VM_FIELD(CrashDebugViewModel), VM_FIELD(SceneFillViewModel),
             VM_FIELD(CoordinatesPanelViewModel), VM_FIELD(BattleLogsEnabled),
             VM_FIELD(AiLogsEnabled), VM_FIELD(ErrorCode), VM_FIELD(Buttons),
             VM_COMMAND(OnSwitchToEnglish), VM_COMMAND(OnSwitchToRussian),
             VM_COMMAND(OnTestInGameError), VM_COMMAND(OnEnableBattleLog),
             VM_COMMAND(OnEnableAiLog), VM_COMMAND(AiLogs), VM_COMMAND(GoToScene),
             VM_COMMAND(ShowLogs))

  AdminFormViewModel();

  // Commands, not buttons.
  void OnSwitchToEnglish();
  void OnSwitchToRussian();
  // Closes the form, then hands the error service a game failure tagged "Test" with ErrorCode.
  void OnTestInGameError();
  void OnEnableBattleLog();
  void OnEnableAiLog();
  void AiLogs();
  void GoToScene();
  void ShowLogs();

  // The developer buttons' operations, in the buttons' order.
  void OpenAdminInventoryForm();
  void TestBadConnection();
  void OpenSceneObjectsForm();
  void OpenTestInventoryItemsForm();
  void OnRelogin();
  void OnTestLocalNotification();
  void OnTestAdvertisement();
  void OnClosePurchase() {}
  void OnForceLogin();
  void OnConfirmActivity();
  void OnRefreshDailyUpdates();
  void StopSound();
  void PlaySound();
  void OnClearCloudUser();
  void OnClearLocalUser();
  void OnNewUser();
  void OnSwitchGender() {}
  void ShowNativeRateUs();
  void RateUs();
  void TestFirebase();
  void GetLocalNotification();
  void ShowPushNotificationPopup();
  void GetPushNotificationPermission();
  void AskNotificationPermission();
  void Hang();
  void PlacePlayer();
  void TestFirebaseValidation();
  void TestDeviceInfo();
  void EnableDisableBottleneckChannel();
  void ShowNotification();
  void SwitchAiMode();
  void OpenCraftChallenges();
  void OpenKillChallenges();
  void OpenBuildChallenges();
  void OpenMapEventPopup();
  void ShowLoadedBundle();
  void ShowAiState();

  DEV_BUTTONS(AdminFormViewModel, DEV_BUTTON(OpenAdminInventoryForm, "Add inventory items"),
              DEV_BUTTON(TestBadConnection, "Test Bad Connection"),
              DEV_BUTTON(OpenSceneObjectsForm, "Open form Scene Object Types"),
              DEV_BUTTON(OpenTestInventoryItemsForm, "Open test inventory items form"),
              DEV_BUTTON(OnRelogin, "Relogin"),
              DEV_BUTTON(OnTestLocalNotification, "Run LocalNotification. \n [1, 3, 5 minutes]"),
              DEV_BUTTON(OnTestAdvertisement, "Advertising"),
              DEV_BUTTON(OnClosePurchase, "Consume purchase"),
              DEV_BUTTON(OnForceLogin, "Force Login"),
              DEV_BUTTON(OnConfirmActivity, "OnConfirmActivity"),
              DEV_BUTTON(OnRefreshDailyUpdates, "RefreshDailyUpdates"),
              DEV_BUTTON(StopSound, "Stop Sound"), DEV_BUTTON(PlaySound, "Resume Sound"),
              DEV_BUTTON(OnClearCloudUser, "Clear Cloud User"),
              DEV_BUTTON(OnClearLocalUser, "Clear Local User"), DEV_BUTTON(OnNewUser, "New game"),
              DEV_BUTTON(OnSwitchGender, "Switch Gender"),
              DEV_BUTTON(ShowNativeRateUs, "Rate in store"), DEV_BUTTON(RateUs, "Rate us"),
              DEV_BUTTON(TestFirebase, "Test Firebase"),
              DEV_BUTTON(GetLocalNotification, "Get Locals"),
              DEV_BUTTON(ShowPushNotificationPopup, "Show Notification Popup"),
              DEV_BUTTON(GetPushNotificationPermission, "Disable notification group"),
              DEV_BUTTON(AskNotificationPermission, "Plan banned locals"), DEV_BUTTON(Hang, "Hang"),
              DEV_BUTTON(PlacePlayer, "TestPlayerUpdate"),
              DEV_BUTTON(TestFirebaseValidation, "TestFirebase"),
              DEV_BUTTON(TestDeviceInfo, "Test Device Info"),
              DEV_BUTTON(EnableDisableBottleneckChannel, "Enable/Disable bottleneck channel"),
              DEV_BUTTON(ShowNotification, "Hang"), DEV_BUTTON(SwitchAiMode, "Switch Ai Mode"),
              DEV_BUTTON(OpenCraftChallenges, "OpenCraftChallenges"),
              DEV_BUTTON(OpenKillChallenges, "OpenKillChallenges"),
              DEV_BUTTON(OpenBuildChallenges, "OpenBuildChallenges"),
              DEV_BUTTON(OpenMapEventPopup, "OpenMapEventPopup"),
              DEV_BUTTON(ShowLoadedBundle, "Loaded Bundles"), DEV_BUTTON(ShowAiState, "AiState"))

 protected:
  void OnEnabled() override;

 private:
  // The class's own logger.
  static logging::ILog& Log();
  // Opens the main quest form's challenge tab on the first challenge `matches` holds for.
  void OpenFirstChallenge(bool (*matches)(const Challenge&));
  // The AI service, or none after the Debug line that it is missing.
  std::shared_ptr<IAiService> AiServiceOrSkip() const;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _readGuard =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::IGuardService<IGameplayModel>> _editGuard =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<IRestartService> _restartService = core::PullRequired<IRestartService>();
  core::Dep<IBattleLogService> _battleLogService = core::PullRequired<IBattleLogService>();
  core::Dep<IAiDebugService> _aiDebugService = core::PullRequired<IAiDebugService>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
  core::Dep<DailyUpdates> _dailyUpdates = core::PullRequired<DailyUpdates>();
  core::Dep<ISoundService> _soundService = core::PullRequired<ISoundService>();
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
  core::Dep<IDynamicCloudSettingsService> _cloudSettings =
      core::PullRequired<IDynamicCloudSettingsService>();
  core::Dep<IViralityService> _viralityService = core::PullRequired<IViralityService>();
  core::Dep<core::IFirebaseService> _firebaseService = core::PullRequired<core::IFirebaseService>();
  core::Dep<IPushNotificationService> _pushService = core::PullRequired<IPushNotificationService>();
  core::Dep<ILocalNotificationService> _localNotifications =
      core::PullRequired<ILocalNotificationService>();
  core::Dep<core::ILogicCmdErrorStatistics> _errorStatistics =
      core::PullRequired<core::ILogicCmdErrorStatistics>();
  core::Dep<IGameNotificationService> _gameNotifications =
      core::PullRequired<IGameNotificationService>();
  // Optional: the AI is not registered in every build.
  core::Dep<IAiService> _aiService = core::Pull<IAiService>();
  core::Dep<IBundleService> _bundleService = core::PullRequired<IBundleService>();
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  core::Dep<BottleneckChannelFactory> _bottleneck = core::Pull<BottleneckChannelFactory>();
};

}  // namespace game
