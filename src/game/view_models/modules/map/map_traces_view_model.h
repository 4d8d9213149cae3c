#pragma once

// The layer of the world map that draws the player's recent journeys as lines from one location
// to the next, newest first, leaving out the journey under way, moves to locations whose active
// time ran out and moves to or from event cells whose event is over. Its view makes and enables
// it. Main thread.

#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/map/user_map_trace.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/vec2_int_property.h"

namespace game {

// One line: where it starts and ends, and whether it is the newest drawn.
struct TraceItemData {
  Vec2Int FromScenePosition;
  Vec2Int ToScenePosition;
  bool IsLast = false;
};

class TraceItemViewModel : public core::RootSimpleViewModel,
                           public core::ISettableViewModel<TraceItemData> {
 public:
  using Data = TraceItemData;

  Vec2IntProperty PositionTo;
  Vec2IntProperty PositionFrom;
  core::BoolProperty IsLastTrace;

  VIEW_MODEL(TraceItemViewModel, core::RootSimpleViewModel, VM_FIELD(PositionTo),
             VM_FIELD(PositionFrom), VM_FIELD(IsLastTrace))

  void Set(const Data& value) override;
};

class MapTracesViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<TraceItemViewModel> TracesList;

  VIEW_MODEL(MapTracesViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TracesList))

  // The lines of `traces` (oldest first), newest first.
  std::vector<TraceItemViewModel::Data> GetTraces(
      core::GuardRef<IGameplayModelReadonly> guard,
      const std::vector<std::shared_ptr<UserMapTrace>>& traces);
  // The cell holds an event tile whose event scene is over or gone.
  bool IsPveEventExpire(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef& position);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
