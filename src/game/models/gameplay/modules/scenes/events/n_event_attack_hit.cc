/*
 * Applies the outcome of an attack that was settled earlier: damage, miss and critical are read
 * from the owner's AttackHit part and nothing is rolled here. OnPostProcess finds the target by id
 * and its live numbers, ProcessHit changes health, thirst and curse, and ProcessDeath follows when
 * the health has run out. A target that is gone, already dead or without numbers takes no hit, but
 * the owner still moves on to the end of its attack.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_attack_hit.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The live numbers of a target that can take a hit; null for one that has none.
BattleObjectParameters* HitTargetNumbers(SpUserWrapper& user, const SceneObject& target) {
  // The player comes first because its live numbers belong to the hero and not to the scene
  // object; a change through the returned pointer lands in the hero itself.
  if (target.IsCurrentPlayer(user)) {
    SpUserHeroWrapper* hero = user.Hero();
    return hero ? &hero->BattleParameters() : nullptr;
  }
  if (target.MobInfo) return target.MobInfo->BattleParameters.get();
  if (target.BuildingInfo) return target.BuildingInfo->BattleParameters.get();
  return nullptr;
}

}  // namespace

// The scene is kept by reference, so it must outlive the event.
NEventAttackHit::NEventAttackHit(base::DateTime time, SpSceneWrapper& scene,
                                 std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "AttackHit", std::move(owner)), _scene(scene) {}

void NEventAttackHit::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto hit = _owner->StateInfo->Require(&SceneObjectState::AttackHitState);
  SpUserWrapper& user = model.User();
  const std::shared_ptr<SceneObject> target = _scene.Object(hit->TargetId);
  // The numbers are set only when there is a target, so the checks on them below also guard the
  // uses of the target. A target that has left the scene is passed over silently; one that is
  // there without numbers is reported.
  BattleObjectParameters* numbers = target ? HitTargetNumbers(user, *target) : nullptr;
  if (target && !numbers) {
    ReportSkippedSceneEventStep("NEventAttackHit", *target, _scene,
                                "the target has no battle numbers");
  }
  // A target already marked dead gets no damage, log entry or notification, and does not go
  // through ProcessDeath again.
  if (numbers && !numbers->IsDead) {
    ProcessHit(model, *hit, target, *numbers);
    _battleLog->WriteLog(model, *_owner, *target, hit->Damage, hit->Missed, hit->Critical);
    if (IGameNotificationWrapper* notifications = user.Notifications()) {
      notifications->Enqueue(std::make_shared<DamageCausedNotification>(
          *target, *_owner, hit->Damage, hit->Missed, hit->Critical));
    }
  }
  // The player's armour wears on every hit that lands, also on a dead player.
  if (numbers && !hit->Missed && target->IsCurrentPlayer(user)) {
    WearEquipmentExcept(user, {SlotTypeId::Belt, SlotTypeId::Weapon, SlotTypeId::Backpack},
                        "NEventAttackHit", *target);
  }
  // The move takes the owner into its AttackEnd; the Nothing is set afterwards, as the follow-up
  // of that new state. Set before the move, it would replace the state the owner is about to
  // enter.
  MoveToNextState(*_owner);
  _owner->StateInfo->NextState =
      NextSceneObjectState::CreateNothing(*_normalizer, Time(), hit->AttackEndSeconds);
  // Only ids are needed, so the attacker is struck off even when the target is gone.
  _scene.RemoveAttacker(hit->TargetId, _owner->Id);
  AnnounceSceneObject(model, _owner);
  if (target) AnnounceSceneObject(model, target);
}

void NEventAttackHit::ProcessHit(IGameplayModel& model, const AttackHitStateObjectInfo& hit,
                                 const std::shared_ptr<SceneObject>& target,
                                 BattleObjectParameters& numbers) {
  SpUserWrapper& user = model.User();
  // The subtraction has no clamp: 30 health less 45 damage leaves -15, which the last check of
  // this method turns into a death. Missed is not looked at here, so whatever damage the part
  // carries is taken.
  numbers.Health -= hit.Damage;
  if (_owner->IsCurrentPlayer(user)) {
    // Every attack of the player costs thirst, a missed one too, and ends sneaking.
    if (SpUserHeroWrapper* hero = user.Hero()) {
      double cost = hero->NextAttackThirstCost();
      if (SpEffectsWrapper* effects = user.Effects()) {
        // Affect changes the cost in place, so it has to run before the cost is charged. The call
        // below flips the sign: a cost of 2 is passed as -2.
        effects->One(&Effect::ThirstCostIncrease).Affect(cost);
      }
      static_cast<void>(hero->ReduceThirst(-cost));
      hero->SetIsSneaking(false);
    }
    if (SpScenesWrapper* scenes = user.Scenes())
      scenes->ProcessAttackHit(_scene, *target, hit.Damage);
  }
  if (!hit.Missed && target->IsCurrentPlayer(user)) {
    // The attacker's kind curses the hero.
    SpUserHeroWrapper* hero = user.Hero();
    const auto data = Static ? Static->Data() : nullptr;
    const auto ownerType = data ? _owner->Type(*data) : nullptr;
    // Battle parameters are asked only of a type with a mob or building part. Without static data,
    // a type or such a part there is no curse, and the hit goes on.
    const BattleTypeParameters* ownerNumbers =
        ownerType && (ownerType->MobInfo || ownerType->BuildingInfo)
            ? ownerType->GetBattleParameters()
            : nullptr;
    if (hero && ownerNumbers) {
      double curse = ownerNumbers->CursePerHit;
      if (SpEffectsWrapper* effects = user.Effects()) {
        effects->One(&Effect::CurseIncomeIncrease).Affect(curse);
      }
      static_cast<void>(hero->IncreaseCurse(curse));
    }
    // A hit interrupts the player's opening or mounting.
    StateObjectInfo& state = *target->StateInfo;
    if (state.Is(&SceneObjectState::OpeningState) || state.Is(&SceneObjectState::MountState)) {
      state.Reset();
    }
  }
  // Comes last, so thirst, curse and the interruption are settled before the dying starts.
  if (IsLessThanZero(numbers.Health)) ProcessDeath(model, *target);
}

void NEventAttackHit::ProcessDeath(IGameplayModel& model, SceneObject& target) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper* scenes = user.Scenes();
  // A death cannot be skipped like the optional parts elsewhere: without scenes the target would
  // stay with its health used up and never start dying.
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes part.");
  scenes->ProcessDying(_scene, target, _owner.get(), Time());
  // Experience and the end of watching are for the player's own kills; a death caused by another
  // owner is complete here.
  if (!_owner->IsCurrentPlayer(user)) return;
  SpUserHeroWrapper* hero = user.Hero();
  const auto data = Static ? Static->Data() : nullptr;
  const auto type = data ? target.Type(*data) : nullptr;
  if (!hero || !type) return;
  if (target.IsMob() && type->MobInfo) {
    static_cast<void>(hero->Gain(type->MobInfo->ExperienceForKill));
    hero->RemoveWatching(target.Id);
  } else if (target.IsBuilding() && type->BuildingInfo) {
    static_cast<void>(hero->Gain(type->BuildingInfo->ExperienceForDestroy));
  }
}

}  // namespace game
