#pragma once

// A scene object's two-step state: what it does now and, optionally, the state that begins at a
// given time. A state holds exactly one of eleven parts; the part present is the state's kind.
// The records travel inside the scene object's JSON, and their keys and hash orders are shared
// with the server's rules.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

class INormalizer;
struct SceneObject;

// Idle.
struct NothingStateObjectInfo final {
  static constexpr std::string_view kTypeName = "NothingStateObjectInfo";

  int32_t CalcHash() const { return 0; }

  JSON_RECORD(NothingStateObjectInfo);
};

// A hit made now; the attack ends AttackEndSeconds after it.
struct AttackHitStateObjectInfo final {
  static constexpr std::string_view kTypeName = "AttackHitStateObjectInfo";

  int32_t TargetId = 0;         // the attacked scene object
  double AttackEndSeconds = 0;  // from the hit to the end of the attack
  double Damage = 0;            // rolled for this hit
  bool Missed = false;
  bool Critical = false;
  // The current player's weapon when the hit was made; absent for other attackers and an empty
  // weapon slot.
  std::optional<InventoryItemTypeId> WeaponTypeId;

  int32_t CalcHash() const;

  JSON_RECORD(AttackHitStateObjectInfo, JF(TargetId, "t"), JF(AttackEndSeconds, "x"),
              JF(Damage, "d"), JF(Missed, "m"), JF(Critical, "c"), JF(WeaponTypeId, "w"));
};

// The end of an attack, with the finished hit's outcome.
struct AttackEndStateObjectInfo final {
  static constexpr std::string_view kTypeName = "AttackEndStateObjectInfo";

  double Damage = 0;
  bool Missed = false;
  bool Critical = false;

  int32_t CalcHash() const;

  JSON_RECORD(AttackEndStateObjectInfo, JF(Damage, "d"), JF(Missed, "m"), JF(Critical, "c"));
};

struct CollectStateObjectInfo final {
  static constexpr std::string_view kTypeName = "CollectStateObjectInfo";

  int32_t TargetId = 0;  // the object being collected

  int32_t CalcHash() const;

  JSON_RECORD(CollectStateObjectInfo, JF(TargetId, "t"));
};

// Dying; the killer's type is absent when there was none.
struct DyingStateObjectInfo final {
  static constexpr std::string_view kTypeName = "DyingStateObjectInfo";

  std::optional<SceneObjectTypeId> KillerTypeId;

  int32_t CalcHash() const;

  // "i" and "l" were members once: skipped when read, never written.
  JSON_REMOVED("i", "l");
  JSON_RECORD(DyingStateObjectInfo, JF(KillerTypeId, "k"));
};

struct OpeningStateObjectInfo final {
  static constexpr std::string_view kTypeName = "OpeningStateObjectInfo";

  int32_t ChestId = 0;  // the chest or treasure being opened

  int32_t CalcHash() const { return ChestId; }

  JSON_RECORD(OpeningStateObjectInfo, JF(ChestId, "c"));
};

struct UsingStateObjectInfo final {
  static constexpr std::string_view kTypeName = "UsingStateObjectInfo";

  int32_t SceneObjectId = 0;  // the object in use (a bed)

  int32_t CalcHash() const { return SceneObjectId; }

  JSON_RECORD(UsingStateObjectInfo, JF(SceneObjectId, "i"));
};

struct MiningStateObjectInfo final {
  static constexpr std::string_view kTypeName = "MiningStateObjectInfo";

  int32_t TargetId = 0;             // the resource being mined
  int32_t InstrumentStorageId = 0;  // the storage holding the instrument
  int32_t InstrumentId = 0;         // the instrument's item id
  int32_t Power = 0;                // chops this stroke takes off the resource

  int32_t CalcHash() const;

  JSON_RECORD(MiningStateObjectInfo, JF(TargetId, "t"), JF(InstrumentStorageId, "s"),
              JF(InstrumentId, "i"), JF(Power, "e"));
};

// On a mined-out resource, until it is removed.
struct MinedStateObjectInfo final {
  static constexpr std::string_view kTypeName = "MinedStateObjectInfo";

  int32_t TargetId = 0;  // the resource itself

  int32_t CalcHash() const;

  JSON_RECORD(MinedStateObjectInfo, JF(TargetId, "t"));
};

struct MountStateObjectInfo final {
  static constexpr std::string_view kTypeName = "MountStateObjectInfo";

  int32_t TransportId = 0;  // the transport being mounted

  int32_t CalcHash() const;

  JSON_RECORD(MountStateObjectInfo, JF(TransportId, "t"));
};

struct DismountStateObjectInfo final {
  static constexpr std::string_view kTypeName = "DismountStateObjectInfo";

  int32_t CalcHash() const { return 0; }

  JSON_RECORD(DismountStateObjectInfo);
};

// Exactly one part is set.
struct SceneObjectState final {
  std::shared_ptr<NothingStateObjectInfo> NothingState;
  std::shared_ptr<AttackHitStateObjectInfo> AttackHitState;
  std::shared_ptr<AttackEndStateObjectInfo> AttackEndState;
  std::shared_ptr<CollectStateObjectInfo> CollectState;
  std::shared_ptr<DyingStateObjectInfo> DyingState;
  std::shared_ptr<OpeningStateObjectInfo> OpeningState;
  std::shared_ptr<UsingStateObjectInfo> UsingState;
  std::shared_ptr<MiningStateObjectInfo> MiningState;
  std::shared_ptr<MinedStateObjectInfo> MinedState;
  std::shared_ptr<MountStateObjectInfo> MountState;
  std::shared_ptr<DismountStateObjectInfo> DismountState;

  // Each creator makes a new state with exactly its part set.
  static std::shared_ptr<SceneObjectState> CreateNothing();
  static std::shared_ptr<SceneObjectState> CreateAttackHit(
      int32_t targetId, double attackEndSeconds, double damage, bool missed, bool critical,
      std::optional<InventoryItemTypeId> weaponTypeId = std::nullopt);
  static std::shared_ptr<SceneObjectState> CreateAttackEnd(double damage, bool missed,
                                                           bool critical);
  static std::shared_ptr<SceneObjectState> CreateCollect(int32_t targetId);
  static std::shared_ptr<SceneObjectState> CreateMine(int32_t targetId, int32_t storageId,
                                                      int32_t instrumentId, int32_t power);
  // TargetId from the mining part.
  static std::shared_ptr<SceneObjectState> CreateMined(const MiningStateObjectInfo& mining);
  // KillerTypeId is the killer's TypeId, absent without a killer.
  static std::shared_ptr<SceneObjectState> CreateDying(const SceneObject* killer);
  static std::shared_ptr<SceneObjectState> CreateOpening(int32_t chestId);
  static std::shared_ptr<SceneObjectState> CreateUsing(int32_t objectId);
  static std::shared_ptr<SceneObjectState> CreateMount(int32_t transportId);
  static std::shared_ptr<SceneObjectState> CreateDismount();

  // The parts in their hash order, which is not their declaration order.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(SceneObjectState, JF(NothingState, "n"), JF(AttackHitState, "h"),
                   JF(AttackEndState, "x"), JF(CollectState, "c"), JF(DyingState, "d"),
                   JF(OpeningState, "o"), JF(UsingState, "u"), JF(MiningState, "m"),
                   JF(MinedState, "e"), JF(MountState, "t"), JF(DismountState, "i"));
};

struct NextSceneObjectState final {
  std::shared_ptr<SceneObjectState> State;
  base::DateTime FromTime;  // on the normalizer's grid

  // A state from `now` plus the period: the seconds are rounded to whole milliseconds (half away
  // from zero), added, and the sum brought onto the grid. ArgumentOutOfRangeException for a
  // period that is not finite or does not fit.
  static std::shared_ptr<NextSceneObjectState> CreateNothing(const INormalizer& normalizer,
                                                             base::DateTime now,
                                                             double periodSeconds);
  static std::shared_ptr<NextSceneObjectState> CreateAttackEnd(const INormalizer& normalizer,
                                                               base::DateTime now, double damage,
                                                               bool missed, bool critical,
                                                               double periodSeconds);

  int32_t CalcHash() const;

  JSON_RECORD(NextSceneObjectState, JF(State, "i"), JF(FromTime, "t"));
};

struct StateObjectInfo final {
  StateObjectInfo() = default;

  // Never null on a live object.
  std::shared_ptr<SceneObjectState> CurrentState = SceneObjectState::CreateNothing();
  std::shared_ptr<NextSceneObjectState> NextState;  // null when nothing is scheduled

  // Whether the current state holds the selected part.
  template <class TPart>
  bool Is(std::shared_ptr<TPart> SceneObjectState::*select) const {
    return CurrentState && (*CurrentState).*select != nullptr;
  }
  template <class TPart>
  bool IsNot(std::shared_ptr<TPart> SceneObjectState::*select) const {
    return !Is(select);
  }
  // The selected part of the current state, or LogicException code 3 "Invalid object state: must
  // be {part's type name}.".
  template <class TPart>
  std::shared_ptr<TPart> Require(std::shared_ptr<TPart> SceneObjectState::*select) const {
    if (!Is(select)) ThrowMustBe(TPart::kTypeName);
    return (*CurrentState).*select;
  }

  // The current state holds an AttackHit or an AttackEnd part.
  bool IsAttacking() const noexcept;

  // LogicException code 3 "Invalid object state: must be nothing." unless the current state is
  // Nothing, and "...must be without next." when a next state is set.
  void EnsureIsNothingWithoutNext() const;
  // Passes for Nothing without next and for an attack with or without next; otherwise code 3
  // "Invalid object state: must be nothing without next or attack.".
  void EnsureIsNothingWithoutNextOrAttack() const;
  // Code 3 "Invalid object state: must be not dying." for a Dying current state.
  void EnsureIsNotDying() const;

  // A new Nothing state without next.
  void Reset();

  int32_t CalcHash() const;

  JSON_RECORD_DECL(StateObjectInfo, JF(CurrentState, "i", json::default_when_absent),
                   JF(NextState, "n"));

 private:
  // The reader's instance: a current state is made only for a text without one.
  explicit StateObjectInfo(json::ForRead) : CurrentState(nullptr) {}

  [[noreturn]] static void ThrowMustBe(std::string_view typeName);
};

}  // namespace game
