/*
 * Makes, schedules, checks and hashes the states of scene objects. A creator fills one part of a
 * fresh state; the scheduling creators wrap such a state with the time it begins, by way of
 * NextAfter. StateObjectInfo holds the current and the next state, and its Ensure methods throw
 * before a caller acts on a state that does not allow the action. The hashes run from the single
 * part up through the state to the whole pair, so a change in one part's hash order reaches all
 * three.
 */
#include "game/models/gameplay/modules/scenes/scene_object_state.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/protocol/error_codes.h"
#include "json/record_define.h"

// The header only declares the JSON code of these two records, with JSON_RECORD_DECL, so it has to
// be defined once here; the other records there use JSON_RECORD and need no line.
JSON_RECORD_DEFINE(game::SceneObjectState);
JSON_RECORD_DEFINE(game::StateObjectInfo);

namespace game {

namespace {

// Shared by all the state checks below, so only the message tells which check failed.
constexpr auto kObjectInvalidState = static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState);

// The common end of the scheduling creators: it takes over the finished state and works out when
// it begins. A negative period within the range is accepted and counts back from now.
std::shared_ptr<NextSceneObjectState> NextAfter(const INormalizer& normalizer, base::DateTime now,
                                                double periodSeconds,
                                                std::shared_ptr<SceneObjectState> state) {
  // Beyond about 292 000 years the milliseconds no longer fit the time's ticks.
  constexpr double kMaxMilliseconds = 9.2e15;
  // For example 0.0625 s is 62.5 ms and becomes 63, and -0.0625 s becomes -63.
  const double milliseconds = std::round(periodSeconds * 1000);  // half away from zero
  // This has to come before the cast below, since converting NaN or a number too large for int64_t
  // is undefined. The finite test is needed beside the range test because NaN compares false with
  // everything and would slip through it.
  if (!std::isfinite(milliseconds) || std::abs(milliseconds) > kMaxMilliseconds) {
    throw base::ArgumentOutOfRangeException("periodSeconds");
  }
  auto next = std::make_shared<NextSceneObjectState>();
  next->State = std::move(state);
  next->FromTime = normalizer.NormalizeTime(
      now + base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds)));
  return next;
}

}  // namespace

// The order of the With calls is part of the result and is not free to follow a reordering of the
// fields: it has to stay the one the server uses.
int32_t AttackHitStateObjectInfo::CalcHash() const {
  return core::Hash::Of(TargetId)
      .With(AttackEndSeconds)
      .With(Damage)
      .With(Missed)
      .With(Critical)
      .With(WeaponTypeId);
}

int32_t AttackEndStateObjectInfo::CalcHash() const {
  return core::Hash::Of(Damage).With(Missed).With(Critical);
}

int32_t CollectStateObjectInfo::CalcHash() const { return core::Hash::Of(TargetId); }

int32_t DyingStateObjectInfo::CalcHash() const { return core::Hash::Of(KillerTypeId); }

int32_t MiningStateObjectInfo::CalcHash() const {
  return core::Hash::Of(TargetId).With(InstrumentStorageId).With(InstrumentId).With(Power);
}

int32_t MinedStateObjectInfo::CalcHash() const { return core::Hash::Of(TargetId); }

int32_t MountStateObjectInfo::CalcHash() const { return core::Hash::Of(TransportId); }

std::shared_ptr<SceneObjectState> SceneObjectState::CreateNothing() {
  auto state = std::make_shared<SceneObjectState>();
  state->NothingState = std::make_shared<NothingStateObjectInfo>();
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateAttackHit(
    int32_t targetId, double attackEndSeconds, double damage, bool missed, bool critical,
    std::optional<InventoryItemTypeId> weaponTypeId) {
  auto state = std::make_shared<SceneObjectState>();
  // The values go in by position, in the order the fields are declared. attackEndSeconds and
  // damage are both doubles, and missed and critical both bools, so a swap here or in the struct
  // still compiles and exchanges their meaning.
  state->AttackHitState = std::make_shared<AttackHitStateObjectInfo>(
      AttackHitStateObjectInfo{targetId, attackEndSeconds, damage, missed, critical, weaponTypeId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateAttackEnd(double damage, bool missed,
                                                                    bool critical) {
  auto state = std::make_shared<SceneObjectState>();
  state->AttackEndState = std::make_shared<AttackEndStateObjectInfo>(
      AttackEndStateObjectInfo{damage, missed, critical});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateCollect(int32_t targetId) {
  auto state = std::make_shared<SceneObjectState>();
  state->CollectState = std::make_shared<CollectStateObjectInfo>(CollectStateObjectInfo{targetId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateMine(int32_t targetId, int32_t storageId,
                                                               int32_t instrumentId,
                                                               int32_t power) {
  auto state = std::make_shared<SceneObjectState>();
  // Four int32_t values by position: target, storage, instrument, power. The compiler cannot
  // notice a changed order.
  state->MiningState = std::make_shared<MiningStateObjectInfo>(
      MiningStateObjectInfo{targetId, storageId, instrumentId, power});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateMined(
    const MiningStateObjectInfo& mining) {
  auto state = std::make_shared<SceneObjectState>();
  // Only the target carries over from the stroke; storage, instrument and power are dropped.
  state->MinedState = std::make_shared<MinedStateObjectInfo>(MinedStateObjectInfo{mining.TargetId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateDying(const SceneObject* killer) {
  auto state = std::make_shared<SceneObjectState>();
  state->DyingState = std::make_shared<DyingStateObjectInfo>();
  // The type id is copied and no pointer kept, so the state does not depend on the killer staying
  // in the scene.
  if (killer) state->DyingState->KillerTypeId = killer->TypeId;
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateOpening(int32_t chestId) {
  auto state = std::make_shared<SceneObjectState>();
  state->OpeningState = std::make_shared<OpeningStateObjectInfo>(OpeningStateObjectInfo{chestId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateUsing(int32_t objectId) {
  auto state = std::make_shared<SceneObjectState>();
  state->UsingState = std::make_shared<UsingStateObjectInfo>(UsingStateObjectInfo{objectId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateMount(int32_t transportId) {
  auto state = std::make_shared<SceneObjectState>();
  state->MountState = std::make_shared<MountStateObjectInfo>(MountStateObjectInfo{transportId});
  return state;
}

std::shared_ptr<SceneObjectState> SceneObjectState::CreateDismount() {
  auto state = std::make_shared<SceneObjectState>();
  state->DismountState = std::make_shared<DismountStateObjectInfo>();
  return state;
}

// Mining and Mined come before Dying, Opening and Using here, unlike in the struct. All eleven
// parts are fed in, the empty ones too, so a part left out or moved changes the call chain for
// every state.
int32_t SceneObjectState::CalcHash() const {
  return core::Hash::Of(NothingState)
      .With(AttackHitState)
      .With(AttackEndState)
      .With(CollectState)
      .With(MiningState)
      .With(MinedState)
      .With(DyingState)
      .With(OpeningState)
      .With(UsingState)
      .With(MountState)
      .With(DismountState);
}

std::shared_ptr<NextSceneObjectState> NextSceneObjectState::CreateNothing(
    const INormalizer& normalizer, base::DateTime now, double periodSeconds) {
  return NextAfter(normalizer, now, periodSeconds, SceneObjectState::CreateNothing());
}

// The period comes last here but before the state in NextAfter; damage is a double as well, so
// mixing up the two compiles.
std::shared_ptr<NextSceneObjectState> NextSceneObjectState::CreateAttackEnd(
    const INormalizer& normalizer, base::DateTime now, double damage, bool missed, bool critical,
    double periodSeconds) {
  return NextAfter(normalizer, now, periodSeconds,
                   SceneObjectState::CreateAttackEnd(damage, missed, critical));
}

int32_t NextSceneObjectState::CalcHash() const { return core::Hash::Of(State).With(FromTime); }

// Covers both halves of an attack, the hit and its end. A missing current state counts as not
// attacking.
bool StateObjectInfo::IsAttacking() const noexcept {
  return CurrentState && (CurrentState->AttackHitState || CurrentState->AttackEndState);
}

void StateObjectInfo::EnsureIsNothingWithoutNext() const {
  // A missing current state fails here too, as IsNot is then true. The current state is tested
  // first: a collecting object with a next state gets the "must be nothing" message, not the one
  // about next.
  if (IsNot(&SceneObjectState::NothingState)) {
    throw core::LogicException(kObjectInvalidState, "Invalid object state: must be nothing.");
  }
  if (NextState) {
    throw core::LogicException(kObjectInvalidState, "Invalid object state: must be without next.");
  }
}

void StateObjectInfo::EnsureIsNothingWithoutNextOrAttack() const {
  // Nothing with a next state falls through to the throw, since it is no attack either. An
  // AttackHit passes on the line below even with its AttackEnd already scheduled.
  if (Is(&SceneObjectState::NothingState) && !NextState) return;
  if (IsAttacking()) return;
  throw core::LogicException(kObjectInvalidState,
                             "Invalid object state: must be nothing without next or attack.");
}

void StateObjectInfo::EnsureIsNotDying() const {
  // Looks at the current state alone: a Dying state that is only scheduled as next passes, and so
  // does a missing current state.
  if (Is(&SceneObjectState::DyingState)) {
    throw core::LogicException(kObjectInvalidState, "Invalid object state: must be not dying.");
  }
}

void StateObjectInfo::Reset() {
  // Puts a new state in place of the old one instead of clearing its parts, so whoever else holds
  // the old state still sees it unchanged.
  CurrentState = SceneObjectState::CreateNothing();
  NextState = nullptr;
}

int32_t StateObjectInfo::CalcHash() const { return core::Hash::Of(CurrentState).With(NextState); }

// Require relies on this never returning, because it dereferences CurrentState right after the
// check. For a missing mining part the text reads "Invalid object state: must be
// MiningStateObjectInfo.".
void StateObjectInfo::ThrowMustBe(std::string_view typeName) {
  throw core::LogicException(kObjectInvalidState,
                             "Invalid object state: must be " + std::string(typeName) + ".");
}

}  // namespace game
