#pragma once

// The snapshot of a scene object's two-step state (StateObjectInfo): the current state's kind as
// flags with copies of its attack-hit and mining parts, and the next state with the time it
// begins. Filled in place from the model (core::IBufferedSettable); the views tell what changed
// between the current and the previous snapshot by operator==, which these parts define.

#include <cstdint>

#include "base/date_time.h"
#include "core/view_models/buffered_property.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

class IGameplayModelReadonly;
struct AttackHitStateObjectInfo;
struct MiningStateObjectInfo;
struct NextSceneObjectState;
struct SceneObjectState;
struct StateObjectInfo;

// The hash of a buffered part: its buffer's, set or not.
template <class T>
int32_t BufferedHash(const core::BufferedRef<T>& part) {
  return part.Buffer().GetHashCode();
}

struct AttackHitStateObjectInfoClone {
  int32_t TargetId = 0;
  double Damage = 0;
  bool Missed = false;
  double AttackEndSeconds = 0;

  // The damage counts as the same below 0.1 apart, the end time below 0.001.
  bool IsSame(const IGameplayModelReadonly& model, const AttackHitStateObjectInfo& from) const;
  void Set(const AttackHitStateObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const AttackHitStateObjectInfo& from);
  // The IsSame rules between two snapshots.
  friend bool operator==(const AttackHitStateObjectInfoClone& a,
                         const AttackHitStateObjectInfoClone& b);
  int32_t GetHashCode() const { return 0; }
};

struct MiningStateObjectInfoClone {
  int32_t TargetId = 0;
  // The type of the instrument item in the signed-in player's storage; Empty when the storage or
  // the item is gone.
  InventoryItemTypeId InstrumentTypeId = InventoryItemTypeId::Empty;

  // Compares the instrument with the type looked up again now.
  bool IsSame(const IGameplayModelReadonly& model, const MiningStateObjectInfo& from) const;
  void Set(const MiningStateObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const MiningStateObjectInfo& from);
  friend bool operator==(const MiningStateObjectInfoClone&,
                         const MiningStateObjectInfoClone&) = default;
  int32_t GetHashCode() const { return 0; }

  // The item type of the instrument the mining part names; Empty when it cannot be found.
  static InventoryItemTypeId InstrumentType(const IGameplayModelReadonly& model,
                                            const MiningStateObjectInfo& from);
};

struct SceneObjectStateClone {
  bool IsNothing = false;
  core::BufferedRef<AttackHitStateObjectInfoClone> AttackHit;
  bool IsAttackEnd = false;
  bool IsCollect = false;
  bool IsDying = false;
  bool IsOpening = false;
  core::BufferedRef<MiningStateObjectInfoClone> Mining;
  bool IsMined = false;
  bool IsUsed = false;  // filled and copied, never compared by IsSame
  bool IsMount = false;
  bool IsDismount = false;

  bool IsAttackStart() const noexcept { return AttackHit.IsSet(); }
  bool IsAttack() const noexcept { return AttackHit.IsSet() || IsAttackEnd; }
  bool IsMining() const noexcept { return Mining.IsSet(); }

  bool IsSame(const IGameplayModelReadonly& model, const SceneObjectState& from) const;
  void Set(const SceneObjectStateClone& other);
  void Set(const IGameplayModelReadonly& model, const SceneObjectState& from);
  // All eleven fields, the parts by the buffered-reference equality.
  friend bool operator==(const SceneObjectStateClone&, const SceneObjectStateClone&) = default;
  int32_t GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(BufferedHash(Mining)) * 397u) ^
           BufferedHash(AttackHit);
  }
};

struct NextSceneObjectStateClone {
  core::BufferedRef<SceneObjectStateClone> State;
  base::DateTime FromTime;  // copied, never compared: a time moving alone is no change

  bool IsSame(const IGameplayModelReadonly& model, const NextSceneObjectState& from) const;
  void Set(const NextSceneObjectStateClone& other);
  void Set(const IGameplayModelReadonly& model, const NextSceneObjectState& from);
  friend bool operator==(const NextSceneObjectStateClone& a, const NextSceneObjectStateClone& b) {
    return a.State == b.State;
  }
  int32_t GetHashCode() const { return BufferedHash(State); }
};

struct StateObjectInfoClone {
  core::BufferedRef<SceneObjectStateClone> CurrentState;
  core::BufferedRef<NextSceneObjectStateClone> NextState;

  bool IsSame(const IGameplayModelReadonly& model, const StateObjectInfo& from) const;
  void Set(const StateObjectInfoClone& other);
  void Set(const IGameplayModelReadonly& model, const StateObjectInfo& from);
  friend bool operator==(const StateObjectInfoClone&, const StateObjectInfoClone&) = default;
  int32_t GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(BufferedHash(CurrentState)) * 397u) ^
           BufferedHash(NextState);
  }
};

}  // namespace game
