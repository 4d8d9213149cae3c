/*
 * Puts a scene type's effects on the player, takes them off again by type, and finds scene types
 * in the static data. Both effect methods fetch the player's effects before their loop, so a model
 * without effects throws before anything has changed. Apply carries on past an effect that fails,
 * while Remove lets an exception through and leaves the rest of its list in place.
 */
#include "game/models/gameplay/modules/scenes/scene_type.h"

#include <exception>
#include <optional>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"
#include "logging/log.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::SceneType);

namespace game {
namespace {

logging::ILog& SceneTypeEffectsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneTypeEffects");
  return log;
}

EffectsWrapper& SceneEffectsOf(IGameplayModel& model) {
  EffectsWrapper* effects = model.User().Effects();
  if (!effects) throw base::InvalidOperationException("The player's model has no effects.");
  return *effects;
}

}  // namespace

void SceneTypeEffects::Apply(IGameplayModel& model) const {
  EffectsWrapper& effects = SceneEffectsOf(model);
  for (const SceneTypeEffect& effect : All) {
    const auto typeId = static_cast<EffectTypeId>(effect.TypeId);
    // Entering runs after the server has moved the player: an effect that cannot start (a type
    // that needs a duration, a player's data without effects) must not stop the move half way.
    try {
      // The try covers one effect, not the loop: if the second of three fails, the first stays and
      // the third is still applied.
      effects.Apply(typeId, effect.Power, std::nullopt);
    } catch (const std::exception& e) {
      SceneTypeEffectsLog().ErrorFormat("Scene effect '{0}' was not applied: {1}", ToString(typeId),
                                        e.what());
    }
  }
}

void SceneTypeEffects::Remove(IGameplayModel& model) const {
  EffectsWrapper& effects = SceneEffectsOf(model);
  for (const SceneTypeEffect& effect : All)
    effects.Remove(static_cast<EffectTypeId>(effect.TypeId));
}

std::shared_ptr<const SceneType> AsType(SceneTypeId id, const IStaticDataService& service) {
  // The local pointer keeps the static data alive during the lookup. Missing data and a missing
  // scene section both give null.
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Scene(id);
}

}  // namespace game
