/*
 * Fills the part snapshots from the gameplay model and tells whether a snapshot still matches it.
 * For each part, IsSame and the Set that takes the model must derive their values alike, or a
 * snapshot just filled would read as changed. Most parts look only at the model part they are
 * given. The player part instead looks up the signed-in user through the model, and the building
 * part passes the model on to its nested parts.
 */
#include "game/view_models/modules/scene_objects/values/scene_object_part_clones.h"

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

// The signed-in player's values that every player snapshot shows.
PlayerObjectInfoClone SignedInHeroValues(const IGameplayModelReadonly& model, int64_t userId) {
  // Starts from the defaults, so whatever cannot be found stays zero or false; without a user only
  // UserId is filled. Hero, transports and effects are read independently: a user without a hero
  // can still show as mounted.
  PlayerObjectInfoClone values;
  values.UserId = userId;
  if (!model.HasUser()) return values;
  const ISpUserWrapperReadonly& user = model.User();
  if (const auto* hero = user.Hero()) {
    const BattleObjectParameters& battle = hero->BattleParameters();
    values.Health = battle.Health;
    values.IsDead = battle.IsDead;
    values.Curse = hero->Curse();
    values.IsSneaking = hero->IsSneaking();
    values.Hunger = hero->Hunger();
    values.Thirst = hero->Thirst();
  }
  if (const auto* transports = user.Transports()) values.IsMounted = transports->IsMounted();
  if (const auto* effects = user.Effects()) {
    // An effect that is missing and an effect without a Visibility part both leave the bonus at 0.
    if (const auto effect = effects->One(EffectTypeId::VisibilityReduce);
        effect && effect->Visibility) {
      values.VisibilityBonus = effect->Visibility->Value;
    }
  }
  return values;
}

// Keeps "no mining info" apart from "no chops left": the first gives an empty optional, the second
// 0, and going from one to the other counts as a change.
std::optional<int32_t> ChopsRemainsOf(const ResourceObjectInfo& from) {
  if (!from.MiningInfo) return std::nullopt;
  return from.MiningInfo->ChopsRemains;
}

}  // namespace

bool SceneObjectPlaceClone::IsSame(const IGameplayModelReadonly&,
                                   const SceneObjectPlace& from) const {
  // Angles are compared as plain numbers, without wrapping: 0 and 360 degrees count as different.
  return Position == Vec2Double(from.X(), from.Y()) && IsEqualTo(Angle, from.Angle);
}

void SceneObjectPlaceClone::Set(const IGameplayModelReadonly&, const SceneObjectPlace& from) {
  Position = Vec2Double(from.X(), from.Y());
  Angle = from.Angle;
}

bool GraphicObjectInfoClone::IsSame(const IGameplayModelReadonly&,
                                    const GraphicObjectInfo& from) const {
  // The comparison is with the stored value, so small steps add up: with 1.0 stored, 1.0006 is the
  // same, but 1.0012 is a change unless a Set came in between.
  return IsEqualTo(ScaleMultiplier, from.ScaleMultiplier);
}

void GraphicObjectInfoClone::Set(const IGameplayModelReadonly&, const GraphicObjectInfo& from) {
  ScaleMultiplier = from.ScaleMultiplier;
}

bool ResourceObjectInfoClone::IsSame(const IGameplayModelReadonly&,
                                     const ResourceObjectInfo& from) const {
  return ChopsRemains == ChopsRemainsOf(from);
}

void ResourceObjectInfoClone::Set(const IGameplayModelReadonly&, const ResourceObjectInfo& from) {
  ChopsRemains = ChopsRemainsOf(from);
}

bool TreasureObjectInfoClone::IsSame(const IGameplayModelReadonly&,
                                     const TreasureObjectInfo& from) const {
  return IsLootGenerated == from.IsLootGenerated && IsOpened == from.IsOpened;
}

void TreasureObjectInfoClone::Set(const IGameplayModelReadonly&, const TreasureObjectInfo& from) {
  IsLootGenerated = from.IsLootGenerated;
  IsOpened = from.IsOpened;
}

bool MobObjectInfoClone::IsSame(const IGameplayModelReadonly&, const MobObjectInfo& from) const {
  // A mob without battle parameters reads as health 0 and not dead. Set uses the same fallbacks,
  // and the two must change together.
  const double health = from.BattleParameters ? from.BattleParameters->Health : 0;
  const bool isDead = from.BattleParameters && from.BattleParameters->IsDead;
  return IsEqualTo(Health, health) && IsDead == isDead;
}

void MobObjectInfoClone::Set(const IGameplayModelReadonly&, const MobObjectInfo& from) {
  Health = from.BattleParameters ? from.BattleParameters->Health : 0;
  IsDead = from.BattleParameters && from.BattleParameters->IsDead;
}

// The address check spares the field comparison when a snapshot meets itself. Equality by
// tolerance does not chain: healths 1.0, 1.0006 and 1.0012 match neighbour to neighbour, but the
// first and last differ. That is why the hash is a constant and not built from Health.
bool operator==(const MobObjectInfoClone& a, const MobObjectInfoClone& b) {
  return &a == &b || (IsEqualTo(a.Health, b.Health) && a.IsDead == b.IsDead);
}

bool PlayerObjectInfoClone::IsSame(const IGameplayModelReadonly& model,
                                   const PlayerObjectInfo& from) const {
  // Builds a full snapshot of the present values and compares field by field, so a change of the
  // hero, mount or effect is noticed even when the player object itself did not change. A new
  // field has to be added both to SignedInHeroValues and to this comparison.
  const PlayerObjectInfoClone now = SignedInHeroValues(model, from.UserId);
  return UserId == now.UserId && IsEqualTo(Health, now.Health) && IsDead == now.IsDead &&
         IsSneaking == now.IsSneaking && IsEqualTo(Curse, now.Curse) &&
         IsMounted == now.IsMounted && IsEqualTo(Hunger, now.Hunger) &&
         IsEqualTo(Thirst, now.Thirst) && IsEqualTo(VisibilityBonus, now.VisibilityBonus);
}

// Replaces the whole snapshot, so values of a hero, mount or effect that is gone return to their
// defaults and do not linger from the last fill.
void PlayerObjectInfoClone::Set(const IGameplayModelReadonly& model, const PlayerObjectInfo& from) {
  *this = SignedInHeroValues(model, from.UserId);
}

bool TrapObjectInfoClone::IsSame(const IGameplayModelReadonly&, const TrapObjectInfo& from) const {
  return AttacksLeft == from.AttacksLeft;
}

void TrapObjectInfoClone::Set(const IGameplayModelReadonly&, const TrapObjectInfo& from) {
  AttacksLeft = from.AttacksLeft;
}

bool BuildingObjectInfoClone::IsSame(const IGameplayModelReadonly& model,
                                     const BuildingObjectInfo& from) const {
  using core::BufferedRefExtensions;
  const BattleObjectParameters* battle = from.BattleParameters.get();
  // Exact: the building's health has no tolerance.
  if (Health != (battle ? std::optional<double>(battle->Health) : std::nullopt)) return false;
  // An empty optional differs from false: a building that gains battle parameters while alive goes
  // from empty to false, which is a change.
  if (IsDead != (battle ? std::optional<bool>(battle->IsDead) : std::nullopt)) return false;
  // A null pointer stands for a part the building lacks. The trap is also compared by its
  // AttacksLeft; the other four parts hold no values, so only their appearing or vanishing counts.
  return BufferedRefExtensions::IsSame(FacadePartInfo, model, from.FacadePartInfo.get()) &&
         BufferedRefExtensions::IsSame(BenchInfo, model, from.BenchInfo.get()) &&
         BufferedRefExtensions::IsSame(TrapInfo, model, from.TrapInfo.get()) &&
         BufferedRefExtensions::IsSame(ChestInfo, model, from.ChestInfo.get()) &&
         BufferedRefExtensions::IsSame(IterativeWorkstationInfo, model,
                                       from.IterativeWorkstationInfo.get());
}

void BuildingObjectInfoClone::Set(const BuildingObjectInfoClone& other) {
  using core::BufferedRefExtensions;
  // Copies field by field, with the nested parts going through BufferedRefExtensions. A new part
  // needs a line here, in the Set from the model and in IsSame.
  Health = other.Health;
  IsDead = other.IsDead;
  BufferedRefExtensions::Set(FacadePartInfo, other.FacadePartInfo);
  BufferedRefExtensions::Set(BenchInfo, other.BenchInfo);
  BufferedRefExtensions::Set(TrapInfo, other.TrapInfo);
  BufferedRefExtensions::Set(ChestInfo, other.ChestInfo);
  BufferedRefExtensions::Set(IterativeWorkstationInfo, other.IterativeWorkstationInfo);
}

void BuildingObjectInfoClone::Set(const IGameplayModelReadonly& model,
                                  const BuildingObjectInfo& from) {
  using core::BufferedRefExtensions;
  const BattleObjectParameters* battle = from.BattleParameters.get();
  // Both optionals hang on the same pointer, so they are filled or empty together: a destroyed
  // building may hold 0 and true, one without parameters holds two empty values.
  Health = battle ? std::optional<double>(battle->Health) : std::nullopt;
  IsDead = battle ? std::optional<bool>(battle->IsDead) : std::nullopt;
  BufferedRefExtensions::Set(FacadePartInfo, model, from.FacadePartInfo.get());
  BufferedRefExtensions::Set(BenchInfo, model, from.BenchInfo.get());
  BufferedRefExtensions::Set(TrapInfo, model, from.TrapInfo.get());
  BufferedRefExtensions::Set(ChestInfo, model, from.ChestInfo.get());
  BufferedRefExtensions::Set(IterativeWorkstationInfo, model, from.IterativeWorkstationInfo.get());
}

}  // namespace game
