/*
 * Runs the location's exit as a chain of asynchronous steps. Refresh caches whether the map lets
 * the player out; ExitFromScene reads the current scene and either asks through the PvP alert or
 * goes straight to MoveOut, which turns build mode off and then sends the move. The flags
 * _alertOpen and _moveInProcess are shared by these steps and block a second exit until the
 * callbacks clear them. The callbacks hold the view model weakly and carry the position, scene id
 * and services they need as copies, because the ground can be gone before the last of them runs.
 */
#include "game/view_models/modules/scene_ground/exit_view_model.h"

#include <string>

#include "core/models/commands/error_handle_policy.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/loading/move_to_map_trigger.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& ExitLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ExitViewModel");
  return log;
}

}  // namespace

// The hero, the wizard and the sector can each be absent, so each is followed when it is there;
// without a user nothing is subscribed.
void ExitViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                              core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  if (const IUserHeroWrapperReadonly* hero = user.Hero()) subscriber.Enable(hero->OnChanged());
  if (const WizardWrapperReadonly* wizard = user.Wizard()) {
    subscriber.Enable(wizard->OnCheckpointChanged);
  }
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr) {
    subscriber.Enable(sector->OnChanged());
  }
}

void ExitViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpMapWrapperReadonly* map = model.HasUser() ? model.User().Map() : nullptr;
  // Without a user or a map the answer is no, so MoveOut shows the notice and sends no command.
  _canMoveOut = map && map->CanMoveOut();
}

void ExitViewModel::ExitFromScene(const Vec2DoubleRef& currentPosition) {
  if (IsExitInProcess()) {
    ExitLog().Debug("The exit already runs: nothing to do");
    return;
  }
  bool pvp = false;
  {
    // The inner block ends this guard's life before the alert or the commands start; the steps
    // after it need just the scene id and the PvP flag taken out here.
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
    // Remembered before the move, because the arrival popup is asked for the scene that was left.
    // 0 stands for no current scene.
    _sceneId = scene ? scene->Id() : 0;
    pvp = scenes && scenes->IsPvpCurrent();
  }
  if (pvp) {
    PvpExitHandle(currentPosition);
  } else {
    MoveOut(currentPosition);
  }
}

void ExitViewModel::PvpExitHandle(const Vec2DoubleRef& currentPosition) {
  auto weak = WeakFrom(this);
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(ExitWarningTitleKey);
  alert->Description = _localization->Localize(ExitWarningDescriptionKey);
  alert->IsCancellable = true;
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  // Raised before Open, so a second trigger is refused from the moment the alert is on its way;
  // the close callback lowers it.
  _alertOpen = true;
  alert
      ->IfOpen([weak](AlertPopupNavigation&) {
        if (auto self = weak.lock()) self->PauseAi();
      })
      .IfClose([weak](AlertPopupNavigation&) {
        if (auto self = weak.lock()) {
          self->_alertOpen = false;
          self->ResumeAi();
        }
      });
  // The parameter is a reference and Yes may be pressed long after this call has returned, so the
  // callback keeps its own copy.
  const Vec2DoubleRef position = currentPosition;
  // MoveOut tests _moveInProcess and not _alertOpen, so a Yes is not turned down because the alert
  // still counts as open.
  alert->When(DialogButton::Yes, [weak, position] {
    if (auto self = weak.lock()) self->MoveOut(position);
  });
  alert->Open();
}

void ExitViewModel::MoveOut(const Vec2DoubleRef& currentPosition) {
  // Tested here and not in ExitFromScene, so the direct path and the alert's Yes both pass it. The
  // value is the one cached by the last Refresh.
  if (!_canMoveOut) {
    ShowCantMoveNotification();
    return;
  }
  if (_moveInProcess) return;
  _moveInProcess = true;
  auto weak = WeakFrom(this);
  // Tells the finish callback whether SendMoveOut took over. If the build mode command fails, it
  // stays false and _moveInProcess is cleared, so the player can try again. If the command
  // succeeds, it turns true and _moveInProcess stays set until the move command finishes. This
  // relies on IfOk running before IfFinished.
  auto moving = std::make_shared<bool>(false);
  const Vec2DoubleRef position = currentPosition;
  std::make_shared<SetBuildModeCmd>(false)
      ->IfOk([weak, moving, position] {
        auto self = weak.lock();
        if (!self) return;
        *moving = true;
        self->SendMoveOut(position);
      })
      .IfFinished([weak, moving] {
        if (*moving) return;
        if (auto self = weak.lock()) self->_moveInProcess = false;
      })
      .Execute();
}

void ExitViewModel::SendMoveOut(const Vec2DoubleRef& currentPosition) {
  auto weak = WeakFrom(this);
  // The AI and the hero's controller are resumed through the services even when this view model
  // is gone by then.
  std::shared_ptr<IAiService> ai = _aiService.Get();
  std::shared_ptr<IPlayerActivityService> player = _playerService.Get();
  auto place = SceneObjectPlace::Create(std::make_shared<Vec2DoubleRef>(currentPosition), 0);
  std::make_shared<MoveOutSceneCmd>(std::move(place))
      ->IfStarting([weak] {
        if (auto self = weak.lock()) self->PauseAi();
      })
      .IfOk([guardService = _guardService, sceneId = _sceneId] {
        // The location's ground, and this view model with it, is gone once the screen closes.
        auto switchScene = std::make_shared<SwitchScenePopupNavigation>();
        // The arrival popup waits for the switch screen to close. It uses the captured guard
        // service and scene id, so it needs no living view model.
        switchScene->IfClose([guardService, sceneId](SwitchScenePopupNavigation&) {
          OpenArrivalPopup(*guardService, sceneId);
        });
        switchScene->Open();
      })
      .IfFinished([weak, ai, player] {
        // Placed in the finish callback and not in IfOk, so a failed move also gives the AI and
        // the hero back and unlocks the exit.
        if (ai) ai->SetIsPaused(false);
        if (player) player->ResumePlayerActivity();
        if (auto self = weak.lock()) self->_moveInProcess = false;
      })
      .SetErrorPolicy(core::ErrorHandlePolicy::Default)
      .Execute();
}

// The level rule wins when both switches are on. With neither on, or without settings, the plain
// notice is shown.
void ExitViewModel::ShowCantMoveNotification() {
  const auto settings = _settings->Get<MapSettings>();
  if (settings && settings->YetAnotherNewRequirementsToLeaveSectorEnabled) {
    _notifications->Enqueue(std::make_shared<TopGameNotification>(_localization->LocalizeFormat(
        NotificationRequiredLevelKey, settings->MoveOutSceneMinRequiredLevel)));
    return;
  }
  if (settings && settings->NewRequirementsToLeaveSectorEnabled) {
    const auto data = _static->Data();
    std::shared_ptr<const SceneObjectType> building;
    if (data && data->Map && data->UserScene) {
      building = data->UserScene->Object(data->Map->RequiredBuildingToLeaveSector);
    }
    // A gap anywhere on the way to the name (static data, building, description, value) gives an
    // empty text, and the notice is still shown.
    const LocalizedText* name =
        building && building->DescriptionInfo ? building->DescriptionInfo->Name.get() : nullptr;
    const std::string text = name && name->Value ? *name->Value : std::string();
    _notifications->Enqueue(std::make_shared<TopGameNotification>(
        _localization->LocalizeFormat(NotificationRequiredObjectKey, text)));
    return;
  }
  // This notice is handed the localisation key itself, while the two above are localised before
  // they are queued.
  _notifications->Enqueue(
      std::make_shared<SimpleGameNotification>(std::string(NotificationCantMoveOutScene), true));
}

// Uses the id stored by the last ExitFromScene, which is 0 until the first one.
void ExitViewModel::TryOpenPopups() { OpenArrivalPopup(*_guardService, _sceneId); }

// Static, so that the switch screen's close callback can call it after the view model has gone.
// The guard has to outlive the TryShowPopup call that reads through it.
void ExitViewModel::OpenArrivalPopup(core::IGuardService<IGameplayModelReadonly>& guardService,
                                     int32_t sceneId) {
  const auto guard = guardService.ReadOrUseCurrent();
  MoveToMapTrigger trigger;
  (void)trigger.TryShowPopup(guard, sceneId);
}

// The two services are independent: when one is missing, that is logged and the other is still
// held.
void ExitViewModel::PauseAi() const {
  if (auto ai = _aiService.Get()) {
    ai->SetIsPaused(true);
  } else {
    ExitLog().Debug("No AI service: nothing to pause");
  }
  if (auto player = _playerService.Get()) {
    player->StopPlayerActivity();
  } else {
    ExitLog().Debug("No player activity service: nothing to stop");
  }
}

// Undoes PauseAi while the view model lives. SendMoveOut makes the same two calls on its own
// service pointers, because its command may finish later than that.
void ExitViewModel::ResumeAi() const {
  if (auto ai = _aiService.Get()) ai->SetIsPaused(false);
  if (auto player = _playerService.Get()) player->ResumePlayerActivity();
}

}  // namespace game
