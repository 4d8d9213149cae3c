#include "game/models/gameplay/modules/scenes/scene_object_state.h"

#include <cmath>
#include <cstdint>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/normalizer.h"

namespace game {

std::shared_ptr<SceneObjectState> SceneObjectState::CreateNothing() {
  auto state = std::make_shared<SceneObjectState>();
  state->NothingState = std::make_shared<NothingStateObjectInfo>();
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateDying(const SceneObject* killer) {
  auto state = std::make_shared<SceneObjectState>();
  state->DyingState = std::make_shared<DyingStateObjectInfo>();
  if (killer) state->DyingState->KillerTypeId = killer->TypeId;
  return state;
}

std::shared_ptr<NextSceneObjectState> NextSceneObjectState::CreateNothing(
    const INormalizer& normalizer, base::DateTime now, double periodSeconds) {
  // Beyond about 292 000 years the milliseconds no longer fit the time's ticks.
  constexpr double kMaxMilliseconds = 9.2e15;
  const double milliseconds = std::round(periodSeconds * 1000);  // half away from zero
  if (!std::isfinite(milliseconds) || std::abs(milliseconds) > kMaxMilliseconds) {
    throw base::ArgumentOutOfRangeException("periodSeconds");
  }
  auto next = std::make_shared<NextSceneObjectState>();
  next->State = SceneObjectState::CreateNothing();
  next->FromTime = normalizer.NormalizeTime(
      now + base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds)));
  return next;
}

}  // namespace game
