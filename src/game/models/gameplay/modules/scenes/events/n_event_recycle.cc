#include "game/models/gameplay/modules/scenes/events/n_event_recycle.h"

#include <exception>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_timed_edits.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_sink.h"

namespace game {

NEventRecycle::NEventRecycle(base::DateTime time, SpSceneWrapper& scene,
                             std::shared_ptr<SceneObject> recycler)
    : NEventBase(time), _scene(scene), _recycler(std::move(recycler)) {
  if (!_recycler) throw base::ArgumentNullException("recycler");
}

std::string NEventRecycle::ToJson() const {
  return base::Format(R"({{"Event":"Recycle","ObjectId":{0}}})", _recycler->Id);
}

void NEventRecycle::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  // The run's end and the next start write the recycler's run only.
  NoteTimedEditsOnlyOf(*_recycler);
  SpRecyclingWrapper* recycling = model.User().Recycling();
  const RecyclerObjectInfo* info =
      _recycler->BuildingInfo ? _recycler->BuildingInfo->RecyclerInfo.get() : nullptr;
  if (!recycling || !info || !info->IsInProgress()) {
    ReportSkippedSceneEventStep("NEventRecycle", *_recycler, _scene,
                                recycling ? "the recycler has no run" : "no recycling");
    return;
  }
  // A normalization is not undone state by state: the run's end records nothing.
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  try {
    recycling->Finish(_recycler, _scene, Time(), /*andStartNext=*/true, none);
    return;
  } catch (const std::exception& e) {
    // Finish takes back what it did before it failed.
    ReportSkippedSceneEventStep("NEventRecycle", *_recycler, _scene,
                                std::string("the next run cannot start: ") + e.what());
  }
  try {
    recycling->Finish(_recycler, _scene, Time(), /*andStartNext=*/false, none);
  } catch (const std::exception& e) {
    // The run ends all the same, so the event is not due again.
    ReportSkippedSceneEventStep("NEventRecycle", *_recycler, _scene,
                                std::string("the run cannot end: ") + e.what());
    if (_recycler->BuildingInfo && _recycler->BuildingInfo->RecyclerInfo) {
      _recycler->BuildingInfo->RecyclerInfo->Progress = nullptr;
    }
  }
}

}  // namespace game
