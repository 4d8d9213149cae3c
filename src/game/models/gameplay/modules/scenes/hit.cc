/*
 * Checks and then starts one attack between two objects of the player's current scene. Validate is
 * the gate: it throws on the first broken rule and stores nothing in the hit. Apply makes none of
 * those rule checks itself, so it has to follow a passing Validate for the same model and time. It
 * looks both objects up again by id, moves them to the places given at construction, lets
 * HitDamage make the roll, and writes that one result both to this object's fields and to the
 * owner's current and next states.
 */
#include "game/models/gameplay/modules/scenes/hit.h"

#include <cmath>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/equipment/sp_equipment_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/hit_damage.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Turns an absent part into an exception, so callers get a reference and need no null check of
// their own; HitEquipment does the same for the equipment part.
SpScenesWrapper& HitScenes(IGameplayModel& model) {
  SpScenesWrapper* scenes = model.User().Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes part.");
  return *scenes;
}

SpEquipmentWrapper& HitEquipment(IGameplayModel& model) {
  SpEquipmentWrapper* equipment = model.User().Equipment();
  if (!equipment) {
    throw base::InvalidOperationException("The player's model has no equipment part.");
  }
  return *equipment;
}

// Falls back to 0 when the static data, the object's type or its physics info is absent, so such
// an object counts as a point in the range check instead of failing it.
double PhysicsRadius(const StaticData* data, const SceneObject& sceneObject) {
  const auto type = data ? sceneObject.Type(*data) : nullptr;
  return type && type->PhysicsInfo ? type->PhysicsInfo->Radius : 0;
}

// The item type in the Weapon slot of the player's equipment storage; none when it is empty.
std::optional<InventoryItemTypeId> EquippedWeapon(IGameplayModel& model,
                                                  const IStaticDataService& statics) {
  const SpInventoryWrapper* inventory = model.User().Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (!equipment) return std::nullopt;
  const InventoryStorage& storage = equipment->Data();
  const auto storageType = storage.Type(statics);
  if (!storageType) return std::nullopt;
  for (const auto& slot : storage.Slots) {
    // Null slots and slots of other kinds are passed over; the storage type is needed to tell
    // which kind a slot is.
    if (!slot || !slot->IsOfType(SlotTypeId::Weapon, *storageType)) continue;
    std::shared_ptr<InventoryItem> item;
    // A Weapon slot whose item id finds nothing in the storage does not end the search: a later
    // Weapon slot can still supply the item, and the first one found wins.
    if (storage.Items.TryGetValue(slot->ItemId, item) && item) return item->TypeId;
  }
  return std::nullopt;
}

}  // namespace

Hit::Hit(int32_t ownerId, std::shared_ptr<SceneObjectPlace> ownerPlace, int32_t targetId,
         std::shared_ptr<SceneObjectPlace> targetPlace)
    : _ownerId(ownerId),
      _ownerPlace(std::move(ownerPlace)),
      _targetId(targetId),
      _targetPlace(std::move(targetPlace)) {
  // The members are tested, not the parameters, because the parameters have already been moved
  // from at this point.
  if (!_ownerPlace) throw base::ArgumentNullException("ownerPlace");
  if (!_targetPlace) throw base::ArgumentNullException("targetPlace");
}

// The order of the checks decides which error the caller sees when several rules are broken at
// once, so moving a check changes the reported code.
void Hit::Validate(IGameplayModel& model, base::DateTime time) const {
  SpUserWrapper& user = model.User();
  SpSceneWrapper& scene = HitScenes(model).CurrentRequired();
  const std::shared_ptr<SceneObject> owner = scene.RequiredObject(_ownerId);
  const std::shared_ptr<SceneObject> target = scene.RequiredObject(_targetId);
  if (!target->IsMob() && !target->IsPlayer() && !target->IsBuilding()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotAttackThisObject),
                               "Cannot attack this object");
  }
  target->StateInfo->EnsureIsNotDying();
  scene.ValidateNextPlace(*target, *_targetPlace, time);
  owner->StateInfo->EnsureIsNothingWithoutNext();
  // The transport rule concerns the current player only, and a model without a transports part
  // passes it.
  if (owner->IsCurrentPlayer(user)) {
    if (const ISpTransportsWrapperReadonly* transports = user.Transports())
      transports->EnsureIsDismounted();
  }
  if (owner->IsTrap() && owner->BuildingInfo->TrapInfo->AttacksLeft <= 0) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotAttackNoAttacksLeft),
                               "Cannot attack: no attacks left.");
  }
  const SpEquipmentWrapper& equipment = HitEquipment(model);
  // The attack is asked for this pair of objects, so the target takes part in the answer as well
  // as the owner.
  if (equipment.GetAttack(*owner, *target) <= 0) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_ObjectCannotAttack),
                               "Object cannot attack.");
  }
  scene.ValidateNextPlace(*owner, *_ownerPlace, time);
  const double range = equipment.Get(*owner, &BattleTypeParameters::AttackRange);
  // Kept in a local so that the raw pointer handed to both PhysicsRadius calls stays valid and
  // both radii come from the same data.
  const auto data = _static->Data();
  // Measured between the two given places, edge to edge with the slack taken off. With centres at
  // (0, 0) and (3, 4) and radii 0.5 and 0.25, it is 5 - 0.5 - 0.5 - 0.25 = 3.75, which passes a
  // range of 4 and fails one of 3.5. Overlapping objects can give a negative value, which passes
  // any range of 0 or more. The exception reports this reduced distance, not the one between
  // centres.
  const double distance =
      std::hypot(_ownerPlace->X() - _targetPlace->X(), _ownerPlace->Y() - _targetPlace->Y()) -
      AllowableLengthError - PhysicsRadius(data.get(), *owner) - PhysicsRadius(data.get(), *target);
  if (distance > range) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_ObjectIsTooFar),
                               "Object is too far. Distance: {0}, range: {1}.", distance, range);
  }
}

void Hit::Apply(IGameplayModel& model, base::DateTime time) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper& scenes = HitScenes(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const std::shared_ptr<SceneObject> owner = scene.RequiredObject(_ownerId);
  const std::shared_ptr<SceneObject> target = scene.RequiredObject(_targetId);
  static_cast<void>(scene.SetPlace(*owner, _ownerPlace, time));
  static_cast<void>(scene.SetPlace(*target, _targetPlace, time));
  const SpEquipmentWrapper& equipment = HitEquipment(model);
  const auto random = user.Random();
  if (!random) throw base::InvalidOperationException("The player's data has no random generator.");
  // Constructing the object is the roll and advances the player's generator, so it must happen
  // exactly once per applied hit; a second construction would shift every later draw.
  const HitDamage roll(equipment, *random, *owner, *target);
  _damage = roll.Damage;
  _missed = roll.Missed;
  _critical = roll.Critical;
  const double hitPeriod = equipment.Get(*owner, &BattleTypeParameters::AttackHitPeriodSec);
  const double endPeriod = equipment.Get(*owner, &BattleTypeParameters::AttackEndPeriodSec);
  // Stays empty for any owner other than the current player, and also for a player with no item in
  // a Weapon slot.
  const std::optional<InventoryItemTypeId> weapon =
      owner->IsCurrentPlayer(user) ? EquippedWeapon(model, *_static) : std::nullopt;
  // The two periods are split between the states: AttackHit carries the end period, while
  // AttackEnd below is scheduled with the hit period counted from `time`. Both states get the same
  // damage, miss and critical values, so they cannot disagree about the outcome.
  owner->StateInfo->CurrentState =
      SceneObjectState::CreateAttackHit(_targetId, endPeriod, _damage, _missed, _critical, weapon);
  owner->StateInfo->NextState = NextSceneObjectState::CreateAttackEnd(
      *_normalizer, time, _damage, _missed, _critical, hitPeriod);
  // The target's id comes first here. Both ids are plain int32_t, so swapping them would still
  // compile.
  scene.AddAttacker(_targetId, _ownerId);
  // Queued last, once places, states and the attacker entry are all set, so a reader of the queue
  // finds both objects complete.
  scenes.OnObjectChanged.Enqueue(owner);
  scenes.OnObjectChanged.Enqueue(target);
}

}  // namespace game
