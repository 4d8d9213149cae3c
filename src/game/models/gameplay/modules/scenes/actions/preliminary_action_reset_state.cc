/*
 * Puts the player's object back to idle. Validate and Apply share one lookup, so both fail with
 * the same error when the scene or the player is missing. Unlike sneaking or mining, the reset
 * does not ask for an idle player, so it can also end a state that is still running.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_reset_state.h"

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// The player's object in the current scene; LogicException 1 when the scene or the object is
// missing.
std::shared_ptr<SceneObject> ResetPlayerOf(const SpScenesWrapper& scenes) {
  constexpr auto kNotFound = static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound);
  // Current and Player may return null, which lets this helper throw its own code instead of the
  // one CurrentRequired and RequiredPlayer use.
  const SpSceneWrapper* scene = scenes.Current();
  if (!scene) throw core::LogicException(kNotFound, "Current scene not found");
  std::shared_ptr<SceneObject> player = scene->Player();
  if (!player) throw core::LogicException(kNotFound, "Player not found");
  return player;
}

}  // namespace

void PreliminaryActionResetState::Validate(const IGameplayModelReadonly& model) const {
  // Only the lookup's exceptions matter here; the object itself is found again in Apply.
  static_cast<void>(ResetPlayerOf(SceneActionScenes(SceneActionUser(model))));
}

void PreliminaryActionResetState::Apply(IGameplayModel& model) {
  SpScenesWrapper& scenes = SceneActionScenes(model.User());
  const std::shared_ptr<SceneObject> player = ResetPlayerOf(scenes);
  player->StateInfo->Reset();
  scenes.OnObjectChanged.Enqueue(player);
}

PreliminaryActionDto PreliminaryActionResetState::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  // The record has no content, so its presence alone tells which kind of action this is.
  dto.ResetState.emplace();
  return dto;
}

}  // namespace game
