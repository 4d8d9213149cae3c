/*
 * Ends the use of one object by another: the owner's using state names the used object, and a bed
 * is the one type with an effect here, handled by ProcessBed. Other types add nothing, and an
 * object that is gone is reported as a skipped step. The owner then moves on and is announced.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_use.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventUse::NEventUse(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Use", std::move(owner)), _scene(scene) {}

void NEventUse::OnPostProcess(IGameplayModel& model, base::DateTime fromDate) {
  const auto using_ = _owner->StateInfo->Require(&SceneObjectState::UsingState);
  if (const auto used = _scene.Object(using_->SceneObjectId)) {
    if (used->TypeId == SceneObjectTypeId::Bed) ProcessBed(model, fromDate);
  } else {
    ReportSkippedSceneEventStep("NEventUse", *_owner, _scene, "the used object is gone");
  }
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

void NEventUse::ProcessBed(IGameplayModel& model, base::DateTime now) {
  SpUserWrapper& user = model.User();
  SpUserHeroWrapper* hero = user.Hero();
  // Checked before anything is restored. The exception also leaves OnPostProcess, so the owner
  // does not move on in this case.
  if (!hero) throw base::InvalidOperationException("The bed needs the player's hero.");
  // The four results are kept for the notification below, which takes them in the same order:
  // health, hunger, thirst, curse.
  const double health = hero->RestoreHealth();
  const double hunger = hero->RestoreHunger();
  const double thirst = hero->RestoreThirst();
  const double curse = hero->ReduceCurse();
  // The time recorded is the date handed to the event's processing, not one read from a clock
  // here.
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->SetBedLastUseTime(now);
  if (IGameNotificationWrapper* notifications = user.Notifications()) {
    notifications->Enqueue(std::make_shared<BedUsedNotification>());
    notifications->Enqueue(
        std::make_shared<ParametersRestoredNotification>(health, hunger, thirst, curse));
  }
  // Stands outside the test above, so it is scheduled even when the player has no notifications
  // part, and it gets the model after the last use time was set.
  std::make_shared<BedReadyLocalNotification>()->Schedule(model);
}

}  // namespace game
