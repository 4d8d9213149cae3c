/*
 * Lets the player begin collecting a scene object. Validate checks the scene, the player and the
 * object, then searches the collectors for one that accepts the object and asks it for its own
 * check. Apply looks up scene, player and hero level again from the editable model, then sets the
 * player's place and states and queues the player as changed. The two share no stored result, only
 * the object id and the place given at construction.
 */
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_collect.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collector.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Covers both a missing scenes wrapper and a missing current scene with the same error, so
// Validate can go on with a reference.
const ISpSceneWrapperReadonly& CollectingScene(const ISpScenesWrapperReadonly* scenes) {
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) throw core::LogicException("Current scene was not found.");
  return *scene;
}

}  // namespace

void PreliminaryActionCollect::Validate(const IGameplayModelReadonly& model) const {
  const ISpUserWrapperReadonly& user = model.User();
  const ISpSceneWrapperReadonly& scene = CollectingScene(user.Scenes());
  const std::shared_ptr<SceneObject> target = scene.RequiredObject(_sceneObjectId);
  const std::shared_ptr<SceneObject> player = scene.RequiredPlayer();
  player->StateInfo->EnsureIsNothingWithoutNext();
  // The check is skipped when the user has no transports wrapper, as there is then nothing to be
  // mounted on.
  if (const ITransportsWrapperReadonly* transports = user.Transports()) {
    transports->EnsureIsDismounted();
  }
  if (_playerPlace) scene.ValidateNextPlace(*player, *_playerPlace, Time());

  // A user whose inventories are not an SpInventoriesWrapper has no collectors to ask and gets the
  // cannot-be-collected error below.
  const auto* inventories = dynamic_cast<const SpInventoriesWrapper*>(user.Inventories());
  const IItemCollector* collector = nullptr;
  if (inventories) {
    for (const auto& candidate : inventories->Collectors()) {
      // The first collector that accepts the object decides; later ones are not asked, even if its
      // Validate then refuses. The order of Collectors() is therefore part of the rule.
      if (candidate->CanCollect(*target)) {
        collector = candidate.get();
        break;
      }
    }
  }
  if (!collector) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeCollected),
                               "Cannot collect: collector for '{0}' was not found.",
                               target->TypeId);
  }
  collector->Validate(model, scene, *target, _playerPlace.get());
}

void PreliminaryActionCollect::Apply(IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  SpSceneWrapper& scene = scenes->CurrentRequired();
  const std::shared_ptr<SceneObject> player = scene.RequiredPlayer();
  // Hero and level are looked up before the first change to the player, so a missing one throws
  // while the model is still untouched.
  const UserHeroWrapper* hero = user.Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero.");
  const auto level = hero->LevelInfo();
  if (!level) throw base::InvalidOperationException("The hero's level has no row.");
  const double collectSeconds = level->CollectSeconds;

  if (_playerPlace) static_cast<void>(scene.SetPlace(*player, _playerPlace, Time()));
  player->StateInfo->CurrentState = SceneObjectState::CreateCollect(_sceneObjectId);
  // The return to nothing is scheduled together with the collect state. With CollectSeconds of 2.5
  // and an action time of 10:00:00, it is asked for 2.5 seconds after that time, not after the
  // moment this line runs.
  player->StateInfo->NextState =
      NextSceneObjectState::CreateNothing(*Normalizer, Time(), collectSeconds);
  // Queued last, so the announced player already has the new place and both states.
  scenes->OnObjectChanged.Enqueue(player);
}

PreliminaryActionDto PreliminaryActionCollect::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  dto.Collect = PreliminaryCollectActionDto{_sceneObjectId, _playerPlace};
  return dto;
}

}  // namespace game
