/*
 * Finishes a collect that a scene object began earlier. The owner's collect state names the
 * target, the player's inventories supply the collectors, and the chosen one does the actual
 * transfer. Whatever comes of that, control reaches the end of OnPostProcess, where the owner
 * leaves its collect state and the change is announced.
 */
#include "game/models/gameplay/modules/inventory/collectors/n_event_collect.h"

#include <exception>
#include <utility>

#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& NEventCollectLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NEventCollect");
  return log;
}

}  // namespace

NEventCollect::NEventCollect(base::DateTime time, SpSceneWrapper& scene,
                             std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Collect", std::move(owner)), _scene(scene) {}

void NEventCollect::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto collect = _owner->StateInfo->Require(&SceneObjectState::CollectState);
  // The shared pointer keeps the target alive through the collect, even after the collector has
  // removed it from the scene.
  const std::shared_ptr<SceneObject> target = _scene.Object(collect->TargetId);
  IItemCollector* collector = nullptr;
  if (target) {
    if (SpInventoriesWrapper* inventories = model.User().Inventories()) {
      for (const auto& candidate : inventories->Collectors()) {
        // The first match wins, so where two collectors accept the same object, their order in the
        // set decides.
        if (candidate->CanCollect(*target)) {
          collector = candidate.get();
          break;
        }
      }
    }
  }
  if (!target) {
    NEventCollectLog().Warn(base::Format("Object [ {0} ] collects [ {1} ], which is gone.",
                                         _owner->Id, collect->TargetId));
  } else if (!collector) {
    NEventCollectLog().Warn(
        base::Format("Object [ {0} ] collects [ {1} ], which no collector takes.", _owner->Id,
                     collect->TargetId));
  } else {
    try {
      // The event's own time is passed on as the moment of the collect; PvpChestCollector counts a
      // chest's expiry from it.
      collector->Collect(model, _scene, *target, Time());
    } catch (const std::exception& e) {
      // The collect still ends: the server's state puts right what the collector could not do.
      ReportSkippedSceneEventStep(
          "NEventCollect", *_owner, _scene,
          base::Format("the collect of [ {0} ] failed: {1}", collect->TargetId, e.what()));
    }
  }
  // Placed after the branches and outside the try, so a missing target or a failed collect cannot
  // leave the owner stuck in its collect state.
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
