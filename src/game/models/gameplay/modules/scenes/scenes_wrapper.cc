/*
 * Holds the throwing forms of the scene lookups and the step that turns a living object into a
 * dying one. The Required and CurrentRequired forms call the virtual Impl lookups and turn a null
 * result into a LogicException, so derived classes supply only the lookup. ProcessDying works out
 * how long the type takes to die, then writes the battle parameters and the state pair on the
 * target.
 */
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

const ISceneWrapperReadonly& IScenesWrapperReadonly::CurrentRequired() const {
  const ISceneWrapperReadonly* scene = CurrentImpl();
  if (!scene) ThrowNoCurrentScene();
  return *scene;
}

const ISceneWrapperReadonly& IScenesWrapperReadonly::Required(int32_t sceneId) const {
  // The form without an owner means the user's own scenes, so the owner comes from OwnerImpl.
  return Required(OwnerImpl(), sceneId);
}

const ISceneWrapperReadonly& IScenesWrapperReadonly::Required(EntityId owner,
                                                              int32_t sceneId) const {
  const ISceneWrapperReadonly* scene = OneImpl(owner, sceneId);
  if (!scene) ThrowSceneNotFound(owner, sceneId);
  return *scene;
}

void IScenesWrapperReadonly::ThrowNoCurrentScene() {
  throw core::LogicException("Current scene was not found.");
}

void IScenesWrapperReadonly::ThrowSceneNotFound(EntityId owner, int32_t sceneId) {
  throw core::LogicException("Scene [ {0} ] of [ {1} ] was not found.", sceneId, owner);
}

void ScenesWrapper::ProcessDying(SceneWrapper& /*scene*/, SceneObject& target,
                                 const SceneObject* killer, base::DateTime now) {
  // This check and the hero data check come before the first write, so a failure there leaves the
  // target alive and unchanged.
  if (!_normalizer) throw base::InvalidOperationException("Dying needs the normalizer.");
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  double dyingSeconds = 0;
  if (target.IsPlayer()) {
    if (!data || !data->UserHero) {
      throw base::InvalidOperationException("Dying needs the hero's static data.");
    }
    dyingSeconds = data->UserHero->TimeDyingSeconds;
  } else if (const auto type = data ? target.Type(*data) : nullptr) {
    // The mob part wins when a type has both parts. A type with neither, or a non-player object
    // without static data, keeps 0 seconds.
    if (type->MobInfo) {
      dyingSeconds = type->MobInfo->TimeDyingSeconds;
    } else if (type->BuildingInfo) {
      dyingSeconds = type->BuildingInfo->TimeDestroyingSeconds;
    }
  }
  BattleObjectParameters& parameters = target.GetBattleParameters(Model().User());
  parameters.Health = 0;
  parameters.IsDead = true;
  // An object may have no state record yet; an existing one is kept and only its two states are
  // replaced.
  if (!target.StateInfo) target.StateInfo = std::make_shared<StateObjectInfo>();
  target.StateInfo->CurrentState = SceneObjectState::CreateDying(killer);
  // The next state is built from now and the dying time: a mob whose TimeDyingSeconds is 3 gets a
  // Nothing state with a delay of 3 seconds.
  target.StateInfo->NextState =
      NextSceneObjectState::CreateNothing(*_normalizer, now, dyingSeconds);
}

}  // namespace game
