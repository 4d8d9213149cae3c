#pragma once

// A scene object's two-step state: what it does now and, optionally, the state that begins at a
// given time. The module adds the attack, collect, mining, opening, using and mount parts; until
// then a state the server sends with one of those parts reads with no part set, and the records
// add nothing to the model hash.

#include <cmath>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

class INormalizer;
struct SceneObject;

// Idle.
struct NothingStateObjectInfo final {
  JSON_RECORD(NothingStateObjectInfo);
};

// Dying; the killer's type is absent when there was none.
struct DyingStateObjectInfo final {
  std::optional<SceneObjectTypeId> KillerTypeId;

  JSON_RECORD(DyingStateObjectInfo, JF(KillerTypeId, "k"));
};

// Exactly one part is set.
struct SceneObjectState final {
  std::shared_ptr<NothingStateObjectInfo> NothingState;
  std::shared_ptr<DyingStateObjectInfo> DyingState;

  static std::shared_ptr<SceneObjectState> CreateNothing();
  // KillerTypeId is the killer's TypeId, absent without a killer.
  static std::shared_ptr<SceneObjectState> CreateDying(const SceneObject* killer);

  JSON_RECORD(SceneObjectState, JF(NothingState, "n"), JF(DyingState, "d"));
};

struct NextSceneObjectState final {
  std::shared_ptr<SceneObjectState> State;
  base::DateTime FromTime;  // on the normalizer's grid

  // A Nothing state from `now` plus the period: the seconds are rounded to whole milliseconds
  // (half away from zero), added, and the sum brought onto the grid. ArgumentOutOfRangeException
  // for a period that is not finite or does not fit.
  static std::shared_ptr<NextSceneObjectState> CreateNothing(const INormalizer& normalizer,
                                                             base::DateTime now,
                                                             double periodSeconds);

  JSON_RECORD(NextSceneObjectState, JF(State, "i"), JF(FromTime, "t"));
};

struct StateObjectInfo final {
  std::shared_ptr<SceneObjectState> CurrentState = SceneObjectState::CreateNothing();
  std::shared_ptr<NextSceneObjectState> NextState;

  // Whether the current state holds the selected part.
  template <class TPart>
  bool Is(std::shared_ptr<TPart> SceneObjectState::*select) const {
    return CurrentState && (*CurrentState).*select != nullptr;
  }
  template <class TPart>
  bool IsNot(std::shared_ptr<TPart> SceneObjectState::*select) const {
    return !Is(select);
  }

  JSON_RECORD(StateObjectInfo, JF(CurrentState, "i"), JF(NextState, "n"));
};

}  // namespace game
