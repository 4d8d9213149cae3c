/*
 * Fills the state snapshots from the model and compares them with it, level by level: the state
 * info holds the current and next state, and each state holds its flags and its attack-hit and
 * mining parts. The model is handed down through the levels because the mining part needs it to
 * look up the instrument in the signed-in player's inventory. The snapshot-to-snapshot Set copies
 * what was already looked up and does not consult the model.
 */
#include "game/view_models/modules/scene_objects/values/scene_object_state_clone.h"

#include <cmath>

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

// The bound is exclusive and applies to the damage alone: 10.0 and 10.05 count as the same hit,
// 10.0 and 10.2 do not.
constexpr double kAttackDamageTolerance = 0.1;

// The one rule behind both IsSame and operator==, so that comparing with the model and comparing
// two snapshots cannot drift apart. The target and the missed flag must match exactly.
bool SameAttackHit(int32_t targetId, double damage, bool missed, double attackEndSeconds,
                   const AttackHitStateObjectInfoClone& clone) {
  return clone.TargetId == targetId && std::fabs(clone.Damage - damage) < kAttackDamageTolerance &&
         clone.Missed == missed && IsEqualTo(clone.AttackEndSeconds, attackEndSeconds);
}

}  // namespace

bool AttackHitStateObjectInfoClone::IsSame(const IGameplayModelReadonly&,
                                           const AttackHitStateObjectInfo& from) const {
  return SameAttackHit(from.TargetId, from.Damage, from.Missed, from.AttackEndSeconds, *this);
}

void AttackHitStateObjectInfoClone::Set(const IGameplayModelReadonly&,
                                        const AttackHitStateObjectInfo& from) {
  // The damage is stored as it comes; the tolerance plays a part only in comparisons.
  TargetId = from.TargetId;
  Damage = from.Damage;
  Missed = from.Missed;
  AttackEndSeconds = from.AttackEndSeconds;
}

// Damages of 10.0 and 10.05 are equal here, so they must also hash alike; the constant GetHashCode
// keeps that true.
bool operator==(const AttackHitStateObjectInfoClone& a, const AttackHitStateObjectInfoClone& b) {
  return &a == &b || SameAttackHit(b.TargetId, b.Damage, b.Missed, b.AttackEndSeconds, a);
}

// Each step of the lookup can fail, and each failure gives Empty. The result depends on the
// inventory at the time of the call: if the instrument disappears while mining goes on, the type
// becomes Empty and IsSame turns false although the mining part itself is unchanged.
InventoryItemTypeId MiningStateObjectInfoClone::InstrumentType(const IGameplayModelReadonly& model,
                                                               const MiningStateObjectInfo& from) {
  if (!model.HasUser()) return InventoryItemTypeId::Empty;
  const auto* inventory = model.User().Inventory();
  if (!inventory) return InventoryItemTypeId::Empty;
  const auto storage = inventory->Storage(from.InstrumentStorageId);
  if (!storage) return InventoryItemTypeId::Empty;
  // Only the storage named by the mining part is searched, so an instrument moved to another
  // storage reads as Empty.
  const auto item = storage->Items().One(from.InstrumentId);
  return item ? item->TypeId : InventoryItemTypeId::Empty;
}

bool MiningStateObjectInfoClone::IsSame(const IGameplayModelReadonly& model,
                                        const MiningStateObjectInfo& from) const {
  // The target is compared first, which spares the inventory lookup when it already differs.
  return TargetId == from.TargetId && InstrumentTypeId == InstrumentType(model, from);
}

void MiningStateObjectInfoClone::Set(const IGameplayModelReadonly& model,
                                     const MiningStateObjectInfo& from) {
  TargetId = from.TargetId;
  InstrumentTypeId = InstrumentType(model, from);
}

bool SceneObjectStateClone::IsSame(const IGameplayModelReadonly& model,
                                   const SceneObjectState& from) const {
  using core::BufferedRefExtensions;
  // A plain flag mirrors whether the model has that state part, whatever the part contains; only
  // the attack hit and the mining are compared by content. The flags are independent: IsNothing
  // follows NothingState and is not worked out from the others being absent.
  return IsNothing == (from.NothingState != nullptr) &&
         BufferedRefExtensions::IsSame(AttackHit, model, from.AttackHitState.get()) &&
         IsAttackEnd == (from.AttackEndState != nullptr) &&
         IsCollect == (from.CollectState != nullptr) && IsDying == (from.DyingState != nullptr) &&
         IsOpening == (from.OpeningState != nullptr) &&
         BufferedRefExtensions::IsSame(Mining, model, from.MiningState.get()) &&
         IsMined == (from.MinedState != nullptr) && IsMount == (from.MountState != nullptr) &&
         IsDismount == (from.DismountState != nullptr);
}

void SceneObjectStateClone::Set(const SceneObjectStateClone& other) {
  IsNothing = other.IsNothing;
  core::BufferedRefExtensions::Set(AttackHit, other.AttackHit);
  IsAttackEnd = other.IsAttackEnd;
  IsCollect = other.IsCollect;
  IsDying = other.IsDying;
  IsOpening = other.IsOpening;
  core::BufferedRefExtensions::Set(Mining, other.Mining);
  IsMined = other.IsMined;
  IsUsed = other.IsUsed;
  IsMount = other.IsMount;
  IsDismount = other.IsDismount;
}

void SceneObjectStateClone::Set(const IGameplayModelReadonly& model, const SceneObjectState& from) {
  // Every field is assigned, so a flag or part left from the previous state is cleared when the
  // model no longer has it.
  IsNothing = from.NothingState != nullptr;
  core::BufferedRefExtensions::Set(AttackHit, model, from.AttackHitState.get());
  IsAttackEnd = from.AttackEndState != nullptr;
  IsCollect = from.CollectState != nullptr;
  IsDying = from.DyingState != nullptr;
  IsOpening = from.OpeningState != nullptr;
  core::BufferedRefExtensions::Set(Mining, model, from.MiningState.get());
  IsMined = from.MinedState != nullptr;
  IsUsed = from.UsingState != nullptr;
  IsMount = from.MountState != nullptr;
  IsDismount = from.DismountState != nullptr;
}

bool NextSceneObjectStateClone::IsSame(const IGameplayModelReadonly& model,
                                       const NextSceneObjectState& from) const {
  // A next state whose start time alone has moved still gives true; Set takes the new time
  // whenever it runs.
  return core::BufferedRefExtensions::IsSame(State, model, from.State.get());
}

void NextSceneObjectStateClone::Set(const NextSceneObjectStateClone& other) {
  core::BufferedRefExtensions::Set(State, other.State);
  FromTime = other.FromTime;
}

void NextSceneObjectStateClone::Set(const IGameplayModelReadonly& model,
                                    const NextSceneObjectState& from) {
  core::BufferedRefExtensions::Set(State, model, from.State.get());
  FromTime = from.FromTime;
}

bool StateObjectInfoClone::IsSame(const IGameplayModelReadonly& model,
                                  const StateObjectInfo& from) const {
  // Either level is enough to report a change: a next state that appears or vanishes gives false
  // even while the current state stays the same.
  return core::BufferedRefExtensions::IsSame(CurrentState, model, from.CurrentState.get()) &&
         core::BufferedRefExtensions::IsSame(NextState, model, from.NextState.get());
}

void StateObjectInfoClone::Set(const StateObjectInfoClone& other) {
  core::BufferedRefExtensions::Set(CurrentState, other.CurrentState);
  core::BufferedRefExtensions::Set(NextState, other.NextState);
}

void StateObjectInfoClone::Set(const IGameplayModelReadonly& model, const StateObjectInfo& from) {
  core::BufferedRefExtensions::Set(CurrentState, model, from.CurrentState.get());
  core::BufferedRefExtensions::Set(NextState, model, from.NextState.get());
}

}  // namespace game
