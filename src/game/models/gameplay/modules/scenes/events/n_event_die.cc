/*
 * Ends an object's time in its scene. The scene wrapper carries out the death, and when that
 * throws a standard exception this event removes the object itself. The player's notification is
 * queued in both cases, stamped with the event's time.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_die.h"

#include <exception>
#include <string>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventDie::NEventDie(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Die", std::move(owner)), _scene(scene) {}

void NEventDie::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  try {
    static_cast<void>(_scene.ProcessDied(_owner));
  } catch (const std::exception& e) {
    // The dying object leaves the scene whatever else failed, so the event is not due again.
    ReportSkippedSceneEventStep("NEventDie", *_owner, _scene,
                                std::string("the death failed: ") + e.what());
    // Covers a death that failed after the object was already taken out: it is not removed a
    // second time, and a different object found under the same id is left alone.
    if (_scene.Object(_owner->Id) == _owner) static_cast<void>(_scene.RemoveObject(_owner));
  }
  if (!_owner->IsPlayer()) return;
  if (IGameNotificationWrapper* notifications = model.User().Notifications()) {
    notifications->Enqueue(std::make_shared<PlayerDieNotification>(), Time());
  }
}

}  // namespace game
