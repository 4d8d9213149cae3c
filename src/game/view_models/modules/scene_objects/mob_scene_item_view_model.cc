/*
 * Works out whether a mob is hidden by a closed room and whether the hits now aimed at it will
 * kill it, and turns the view's reports into commands. Refresh reads everything from the current
 * scene and stores the mob's id, which the death-position report uses later. The room test is
 * static and takes any place.
 */
#include "game/view_models/modules/scene_objects/mob_scene_item_view_model.h"

#include <cmath>

#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/commands/change_battle_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

// The cell of a coordinate: the nearest integer, halves to the even neighbour.
int32_t NearestCell(double coordinate) { return static_cast<int32_t>(std::nearbyint(coordinate)); }

}  // namespace

bool MobSceneItemViewModel::GetShouldDieAfterHit(core::GuardRef<IGameplayModelReadonly> guard,
                                                 const game::SceneObject& sceneObject) {
  const BattleObjectParameters* battle =
      sceneObject.MobInfo ? sceneObject.MobInfo->BattleParameters.get() : nullptr;
  const double health = battle ? battle->Health : 0;
  // A mob without battle parameters has health 0 here and so counts as dying.
  if (health <= 0) return true;
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  const auto* attackers = scene ? scene->GetAttackers(sceneObject.Id) : nullptr;
  if (!attackers || attackers->empty()) return false;
  double damage = 0;
  // Adds up the damage of the attackers that are in a hit state; those gone or without a state add
  // nothing. With health 30, hits of 10 and 20 make the result true, while 10 and 19 leave it
  // false.
  for (const int32_t attackerId : *attackers) {
    const auto attacker = scene->Object(attackerId);
    if (!attacker || !attacker->StateInfo || !attacker->StateInfo->CurrentState) continue;
    if (const auto& hit = attacker->StateInfo->CurrentState->AttackHitState) damage += hit->Damage;
  }
  return health <= damage;
}

bool MobSceneItemViewModel::CheckFloorInClosedSpace(const ISpSceneWrapperReadonly& scene,
                                                    const SceneObjectPlace* place) {
  if (!place) return false;
  // Rounds instead of cutting: under the default rounding mode a place at (4.6, 2.5) is on cell
  // (5, 2).
  const int32_t x = NearestCell(place->X());
  const int32_t y = NearestCell(place->Y());
  const SceneGridReadOnly& grid = scene.Grid();
  // The cell first: finding the player walks the scene's objects.
  if (!grid.IsInClosedSpace(x, y)) return false;
  const auto player = scene.Player();
  // With no player in the scene nothing is reported as closed off.
  if (!player) return false;
  const SceneObjectPlace* playerPlace = player->Place.get();
  // A player without a place is taken to stand on cell (0, 0).
  const int32_t playerX = NearestCell(playerPlace ? playerPlace->X() : 0);
  const int32_t playerY = NearestCell(playerPlace ? playerPlace->Y() : 0);
  return !grid.AreInSameClosedSpace(x, y, playerX, playerY);
}

void MobSceneItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  BaseActorViewModel::Subscribe(subscriber, guard);
  if (const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model())) {
    // The result depends on other objects too, the attackers' states and the player's place, so
    // changes of the whole scene are followed.
    subscriber.Enable(scene->OnChanged());
  }
}

void MobSceneItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseActorViewModel::Refresh(guard);
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  if (!object) return;
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  if (!scene) {
    Reset(guard);
    return;
  }
  const bool shouldDie = GetShouldDieAfterHit(guard, *object);
  // Kept for OnDiePositionChange, which takes no guard and does not look the object up. Reset
  // leaves it alone, so a late report still names the mob last refreshed.
  _id = object->Id;
  IsUserInOwnSector.Set(scene->IsSector());
  IsInClosedSpace.Set(CheckFloorInClosedSpace(*scene, object->Place.get()));
  ShouldDieAfterHit.Set(shouldDie);
  TypeId.Set(static_cast<int32_t>(object->TypeId));
}

void MobSceneItemViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  IsUserInOwnSector.Set(false);
  IsInClosedSpace.Set(false);
}

void MobSceneItemViewModel::OnAttackTargetChanged(const TargetInfo& info) {
  // Without a referenced object the report is dropped and no command is made.
  if (!ReferencedId()) return;
  std::make_shared<ChangeBattleStateCmd>(info.Id, info.HasTarget)->Execute();
}

void MobSceneItemViewModel::OnDiePositionChange(const SceneObjectPlace& place) {
  // The place is cloned because the caller only lends it for this call.
  std::make_shared<SetSceneObjectPlaceCmd>(_id, place.Clone())->Execute();
}

}  // namespace game
