/*
 * Connects the admin form's buttons and switches to other windows and services. Simple operations
 * open a navigation or call one service, and the log switches then copy the service's state back
 * into their properties. The challenge and map event buttons first find an id in the gameplay
 * model under a read guard, release the guard, and only then open a window. The AI operations go
 * through one shared check that ends them when the service is absent.
 */
#include "game/view_models/modules/admin/admin_form_view_model.h"

#include <string>
#include <vector>

#include "core/app/app_contracts.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/admin/navigation/admin_ad_popup_navigation.h"
#include "game/view_models/modules/admin/navigation/admin_ai_logs_form_navigation.h"
#include "game/view_models/modules/admin/navigation/admin_force_login_form_navigation.h"
#include "game/view_models/modules/admin/navigation/admin_invenory_form_navigation.h"
#include "game/view_models/modules/admin/navigation/admin_scenes_form_navigation.h"
#include "game/view_models/modules/admin/navigation/inventory_items_preview_form_navigation.h"
#include "game/view_models/modules/admin/navigation/scene_objects_form_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/notifications/local/notification_permission_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/rate_us/rateus_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

logging::ILog& AdminFormViewModel::Log() {
  // Looked up on the first call only; the reference is then shared by all instances and by the
  // operations in the class's other sources.
  static logging::ILog& log = logging::LogManager::GetLogger("AdminFormViewModel");
  return log;
}

AdminFormViewModel::AdminFormViewModel()
    : CrashDebugViewModel(std::make_shared<game::CrashDebugViewModel>()),
      SceneFillViewModel(std::make_shared<game::SceneFillViewModel>()),
      CoordinatesPanelViewModel(std::make_shared<game::CoordinatesPanelViewModel>()) {}

void AdminFormViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  // The buttons get a weak reference to the form. The form owns its buttons, so a strong one would
  // close a cycle and keep the form alive.
  core::CollectionSetterExtensions::Set(Buttons, DevButtonsOf(WeakFrom(this)));
}

std::shared_ptr<IAiService> AdminFormViewModel::AiServiceOrSkip() const {
  std::shared_ptr<IAiService> ai = _aiService.Get();
  if (!ai) Log().Debug("IAiService not registered: skipped");
  return ai;
}

void AdminFormViewModel::OnEnableBattleLog() {
  // The service's flag is flipped, not the property's. If the service is already on while the
  // property still shows false, the first press turns the logs off and the property stays false;
  // reading the state back afterwards brings the two into step.
  _battleLogService->SetEnabledBattleLogs(!_battleLogService->EnabledBattleLogs());
  BattleLogsEnabled.Set(_battleLogService->EnabledBattleLogs());
}

void AdminFormViewModel::OnEnableAiLog() {
  _aiDebugService->SetEnabledPlayerAiLogs(!_aiDebugService->EnabledPlayerAiLogs());
  AiLogsEnabled.Set(_aiDebugService->EnabledPlayerAiLogs());
}

void AdminFormViewModel::AiLogs() { std::make_shared<AdminAiLogsFormNavigation>()->Open(); }

void AdminFormViewModel::GoToScene() { std::make_shared<AdminScenesFormNavigation>()->Open(); }

void AdminFormViewModel::ShowLogs() { Log().Debug(_battleLogService->GetAllLogs()); }

void AdminFormViewModel::OpenAdminInventoryForm() {
  std::make_shared<AdminInvenoryFormNavigation>()->Open();
}

void AdminFormViewModel::OpenSceneObjectsForm() {
  std::make_shared<SceneObjectsFormNavigation>()->Open();
}

void AdminFormViewModel::OpenTestInventoryItemsForm() {
  std::make_shared<InventoryItemsPreviewFormNavigation>()->Open();
}

void AdminFormViewModel::OnRelogin() {
  _restartService->RequestRestart(RestartParameters::Default());
}

void AdminFormViewModel::OnTestAdvertisement() {
  std::make_shared<AdminAdPopupNavigation>()->Open();
}

void AdminFormViewModel::OnForceLogin() {
  std::make_shared<AdminForceLoginFormNavigation>()->Open();
}

void AdminFormViewModel::StopSound() {
  // Pause belongs to core::IService, not to the interface pulled here, hence the cast. Being a
  // cast to a reference, it throws std::bad_cast when the sound service does not implement
  // core::IService.
  dynamic_cast<core::IService&>(*_soundService.Get()).Pause();
}

void AdminFormViewModel::PlaySound() {
  dynamic_cast<core::IService&>(*_soundService.Get()).Resume();
}

void AdminFormViewModel::ShowNativeRateUs() { _viralityService->RateUs(); }

void AdminFormViewModel::RateUs() { std::make_shared<RateusPopupNavigation>()->Open(); }

void AdminFormViewModel::ShowPushNotificationPopup() {
  Close();
  std::make_shared<NotificationPermissionPopupNavigation>()->Open();
}

void AdminFormViewModel::GetPushNotificationPermission() {
  Log().WarnFormat("Push notification status = [{0}]",
                   TrueOrFalse(_pushService->IsRegisteredForNotifications()));
}

void AdminFormViewModel::AskNotificationPermission() { _pushService->RegisterForNotifications(); }

// The notice is queued by the form's close callback, so the callback has to be registered before
// Close is called. Without a navigation the form still closes, but no notice is queued.
void AdminFormViewModel::ShowNotification() {
  if (const std::shared_ptr<AdminFormNavigation>& navigation = Navigation()) {
    // The callback captures the notification service and not this, so it does not depend on the
    // view model when it runs.
    navigation->IfClose([notifications = _gameNotifications.Get()](AdminFormNavigation&) {
      notifications->Enqueue(std::make_shared<TopGameNotification>("Cool staff"));
    });
  }
  Close();
}

void AdminFormViewModel::SwitchAiMode() {
  const std::shared_ptr<IAiService> ai = AiServiceOrSkip();
  if (!ai) return;
  // The mode is changed before the restart is requested, so the restart finds the new choice.
  // Without an AI service neither happens.
  ai->SetUseV2(!ai->UseV2());
  _restartService->RequestRestart(RestartParameters::Default());
}

// Finds the id under the read guard and opens the form after it. The first match in the order of
// All() wins: with a kill challenge 7 and craft challenges 9 and 12, the craft test gives 9.
void AdminFormViewModel::OpenFirstChallenge(bool (*matches)(const Challenge&)) {
  std::optional<int32_t> challengeId;
  {
    // The inner block ends the guard before any window opens; only the copied id leaves it, so
    // nothing from the model is used unguarded.
    const auto guard = _readGuard->ReadOrUseCurrent();
    const ISpChallengesWrapperReadonly* challenges = guard.Model()->User().Challenges();
    if (challenges) {
      for (const std::shared_ptr<Challenge>& challenge : challenges->All()) {
        if (challenge && matches(*challenge)) {
          challengeId = challenge->Id;
          break;
        }
      }
    }
  }
  // Without challenges or without a match the button does nothing and logs nothing.
  if (!challengeId) return;
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm, challengeId)->Open();
}

void AdminFormViewModel::OpenCraftChallenges() {
  // The lambda must stay without captures, since only then does it convert to the plain function
  // pointer that OpenFirstChallenge takes.
  OpenFirstChallenge([](const Challenge& challenge) { return challenge.IsCraft(); });
}

void AdminFormViewModel::OpenKillChallenges() {
  OpenFirstChallenge([](const Challenge& challenge) { return challenge.IsKill(); });
}

void AdminFormViewModel::OpenBuildChallenges() {
  OpenFirstChallenge([](const Challenge& challenge) { return challenge.IsBuild(); });
}

// Works like OpenFirstChallenge, but over the scenes: the first event scene's id is copied out
// under the guard, and the popup opens once the guard is gone. Null entries are skipped, and
// without an event scene nothing opens.
void AdminFormViewModel::OpenMapEventPopup() {
  std::optional<int32_t> sceneId;
  {
    const auto guard = _readGuard->ReadOrUseCurrent();
    const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes();
    if (scenes) {
      for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
        if (scene && scene->IsEvent()) {
          sceneId = scene->Id();
          break;
        }
      }
    }
  }
  if (!sceneId) return;
  std::make_shared<MapEventPopupNavigation>(*sceneId)->Open();
}

// Logs one entry: a line with the count, then one line per name. With no bundle loaded it is just
// the count line with 0.
void AdminFormViewModel::ShowLoadedBundle() {
  const std::vector<std::string> names = _bundleService->GetAllLoadedBundlesNames();
  std::string text = "Total bundle = " + std::to_string(names.size());
  for (const std::string& name : names) text += "\n" + name;
  Log().Info(text);
}

void AdminFormViewModel::ShowAiState() {
  const std::shared_ptr<IAiService> ai = AiServiceOrSkip();
  if (!ai) return;
  // Only reads the pause state; the AI is left as it was.
  Log().WarnFormat("AIPause set to = [{0}]", TrueOrFalse(ai->IsPaused()));
}

}  // namespace game
