/*
 * Runs one opening of the switch form from two sides that meet in HandleCloseForm. OnEnabled
 * prepares the screen and arms the close timer, which ends in OnTimeoutPassed; SwitchScene, called
 * later by the view, requests the scene and arms the watchdog, and the request ends in
 * OnSceneOpened or OnError. Whichever of the two flags is set second closes the form. The
 * callbacks carry the value _generation had when they were made. An error does not set
 * _sceneOpened by itself, so it does not close the form.
 */
#include "game/view_models/modules/loading/switch_scene_view_model.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "game/models/gameplay/modules/challenges/commands/challenges_track_scene_visit_cmd.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/catch_and_route.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/native_popup_navigation.h"
#include "game/view_models/modules/scenes/location_scene_navigation.h"
#include "game/view_models/modules/scenes/map_scene_navigation.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SwitchSceneLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SwitchSceneViewModel");
  return log;
}

int32_t ListenerLayer(core::LayerId layer) { return static_cast<int32_t>(layer); }

// The player's current scene; null on the map.
const ISpSceneWrapperReadonly* CurrentSceneOf(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

}  // namespace

void SwitchSceneViewModel::OnEnabled() {
  // Has to come before CreateCloseTimer, which captures the number: a callback from opening 1 that
  // arrives in opening 2 compares 1 with 2 and does nothing.
  ++_generation;
  _closed = false;
  SetAiPaused(true);
  core::CloseAll(*_formService);
  _sound->MoveListenerToLayer(ListenerLayer(core::LayerId::Popups));
  _notifications->PauseEnqueue();
  {
    // Held while the card and the tip are filled, because `scene` belongs to the guarded model;
    // released before the timer is created.
    auto guard = _models->ReadOrUseCurrent();
    const ISpSceneWrapperReadonly* scene = CurrentSceneOf(guard);
    Scene->Set(guard, scene);
    Tip->Set(scene ? scene->Type().get() : nullptr);
  }
  CreateCloseTimer();
}

void SwitchSceneViewModel::OnDisabled() {
  DisposeTimer();
  _sceneNavigation = nullptr;
}

void SwitchSceneViewModel::SwitchScene() {
  CatchAndRoute(*this, &SwitchSceneViewModel::OnError, [&] {
    // Copied out under the guard, so that the guard is released before a navigation opens and the
    // callbacks can use the values later.
    std::string fileId;
    std::optional<SceneTypeId> typeId;
    {
      auto guard = _models->ReadOrUseCurrent();
      if (const ISpSceneWrapperReadonly* scene = CurrentSceneOf(guard)) {
        fileId = scene->FileId();
        if (scene->Type()) typeId = scene->TypeId();
      }
    }
    auto weak = WeakFrom(this);
    const uint64_t generation = _generation;
    // The view model of this opening, or null.
    auto current = [weak, generation]() -> std::shared_ptr<SwitchSceneViewModel> {
      // The weak pointer alone is not enough: the same view model can be enabled again, and then
      // the number tells the old request from the new one.
      auto self = weak.lock();
      return self && self->_generation == generation ? self : nullptr;
    };
    // A request dropped by the scene service before its scene opened.
    auto onClosedUnopened = [current](const std::string& name) {
      auto self = current();
      if (!self || self->_sceneOpened) return;
      if (self->_watchdog) std::exchange(self->_watchdog, nullptr)->Dispose();
      self->OnError(std::make_exception_ptr(
          base::TimeoutException(base::Format("Scene '{0}' was closed before it opened", name))));
    };
    // Empty without a scene and also for a scene that has no file id; either way the map is
    // opened.
    if (fileId.empty()) {
      auto navigation = std::make_shared<MapSceneNavigation>();
      navigation
          ->IfOpen([current](MapSceneNavigation&) {
            auto self = current();
            if (!self) return;
            self->_sound->MoveListenerToLayer(ListenerLayer(core::LayerId::Map));
            self->OnSceneOpened();
          })
          .IfClose([onClosedUnopened](MapSceneNavigation&) { onClosedUnopened("MapScene"); });
      _sceneNavigation = navigation;
      // Armed before Open, so that a scene which reports its opening during that call finds the
      // watchdog and disposes it.
      StartSceneWatchdog("MapScene");
      navigation->Open();
      return;
    }
    // A rejected name ends the switch before a request or a watchdog exists; the form stays, since
    // nothing sets _sceneOpened.
    if (!LocationSceneNavigation::CheckSceneName(fileId, *_errorService)) return;
    auto navigation = std::make_shared<LocationSceneNavigation>(fileId);
    navigation->SetLoadingVisualizer(LocationLoadingProgress)
        .IfOpen([current, typeId](LocationSceneNavigation&) {
          auto self = current();
          if (!self) return;
          self->_sound->MoveListenerToLayer(ListenerLayer(core::LayerId::Ground));
          self->OnSceneOpened();
          if (typeId) std::make_shared<ChallengesTrackSceneVisitCmd>(*typeId)->Execute();
        })
        .IfClose(
            [onClosedUnopened, fileId](LocationSceneNavigation&) { onClosedUnopened(fileId); });
    _sceneNavigation = navigation;
    StartSceneWatchdog(fileId);
    navigation->Open();
  });
}

void SwitchSceneViewModel::CreateCloseTimer() {
  DisposeTimer();
  // Both flags start over with each opening; left over from the last one, they would let the form
  // close too early.
  _timeoutPassed = false;
  _sceneOpened = false;
  _timer = CreateMainThreadTimer(
      TimeoutSeconds,
      [](SwitchSceneViewModel& self, uint64_t generation) { self.OnTimeoutPassed(generation); });
}

void SwitchSceneViewModel::StartSceneWatchdog(const std::string& sceneName) {
  if (_watchdog) std::exchange(_watchdog, nullptr)->Dispose();
  _watchdog = CreateMainThreadTimer(SceneOpenTimeoutSeconds,
                                    [sceneName](SwitchSceneViewModel& self, uint64_t generation) {
                                      self.OnSceneTimedOut(generation, sceneName);
                                    });
}

std::shared_ptr<core::ITimer> SwitchSceneViewModel::CreateMainThreadTimer(
    int32_t seconds, std::function<void(SwitchSceneViewModel&, uint64_t)> action) {
  auto weak = WeakFrom(this);
  const uint64_t generation = _generation;
  // Taken here as a shared pointer, so the pool thread need not go through the view model. `weak`
  // is locked on the main thread alone: a lock on the pool thread could become the last owner and
  // destroy the view model there.
  std::shared_ptr<core::IMainThreadEvents> mainThreadEvents = _mainThreadEvents.Get();
  return _timerFactory->Create(
      [weak, generation, mainThreadEvents, action = std::move(action)](core::ITimer&) {
        // On a pool thread: nothing of the view model is touched here.
        mainThreadEvents->DispatchOrEnqueue("SwitchSceneViewModel.Timer",
                                            [weak, generation, action] {
                                              if (auto self = weak.lock())
                                                action(*self, generation);
                                            });
      },
      std::chrono::seconds(seconds), base::Ticks(-1));
}

void SwitchSceneViewModel::OnSceneTimedOut(uint64_t generation, const std::string& sceneName) {
  // A hand-over already queued can still arrive after Dispose, so the state is checked again on
  // arrival.
  if (generation != _generation || !Enabled() || _sceneOpened) return;
  OnError(std::make_exception_ptr(base::TimeoutException(
      base::Format("Scene '{0}' did not open within {1} s", sceneName, SceneOpenTimeoutSeconds))));
}

void SwitchSceneViewModel::OnTimeoutPassed(uint64_t generation) {
  if (generation != _generation || !Enabled()) return;
  _timeoutPassed = true;
  HandleCloseForm();
}

void SwitchSceneViewModel::OnSceneOpened() {
  _sceneOpened = true;
  if (_watchdog) std::exchange(_watchdog, nullptr)->Dispose();
  HandleCloseForm();
}

void SwitchSceneViewModel::HandleCloseForm() {
  // With the scene open 2 s after enable, the first call returns here and the timer's call closes
  // at 4 s; with the scene open after 9 s, the timer's call returns and the form closes at 9 s.
  // _closed stops a repeat.
  if (!_timeoutPassed || !_sceneOpened || _closed) return;
  _closed = true;
  _notifications->ResumeEnqueue();
  if (const auto& navigation = Navigation(); navigation && navigation->IsOpened()) {
    navigation->Close();
  }
  SetAiPaused(false);
  DisposeTimer();
}

void SwitchSceneViewModel::OnError(const std::exception_ptr& e) {
  try {
    _errorService->Handle(core::ErrorSource::Game("SwitchScene"), e,
                          core::ErrorHandlePolicy::Default);
  } catch (...) {
    // The error service itself has thrown: the original message and the handler's are both kept,
    // and a native popup shows them instead.
    const std::string first = base::ExceptionMessage(e);
    const std::string second = base::ExceptionMessage(std::current_exception());
    SwitchSceneLog().Error("Critical error on error handling: " + first, e);
    logging::CatchAndLog(
        SwitchSceneLog(),
        [&] {
          std::make_shared<NativePopupNavigation>(
              "Login", "Critical error on loading:\r\n" + first + "\r\n" + second, DialogButton::Ok,
              true)
              ->Open();
        },
        "The critical error dialog failed");
  }
}

void SwitchSceneViewModel::SetAiPaused(bool paused) {
  if (auto ai = _ai.Get()) {
    ai->SetIsPaused(paused);
  } else {
    SwitchSceneLog().Debug("IAiService not registered: skipped");
  }
}

void SwitchSceneViewModel::DisposeTimer() {
  // std::exchange empties the field before Dispose runs, so OnDisabled, HandleCloseForm and the
  // destructor can call this one after another.
  if (_timer) std::exchange(_timer, nullptr)->Dispose();
  if (_watchdog) std::exchange(_watchdog, nullptr)->Dispose();
}

}  // namespace game
