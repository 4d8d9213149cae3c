/*
 * Advances the entries of the build, craft, kill and visit goals and tests whether those goals are
 * met. The steps go through ChallengeProgress, which saves the old value before writing the new
 * one and returns the undo state. Build and visit entries hold a flag, craft and kill entries a
 * count. Complete adds a kill without any test, so the caller has to ask IsSuitable first.
 */
#include "game/models/gameplay/modules/challenges/challenge_goals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BuildChallengeGoal::Object);
JSON_RECORD_DEFINE(game::BuildChallengeGoal);
JSON_RECORD_DEFINE(game::CraftChallengeGoal::InventoryItem);
JSON_RECORD_DEFINE(game::CraftChallengeGoal);
JSON_RECORD_DEFINE(game::KillChallengeGoal::Npc);
JSON_RECORD_DEFINE(game::KillChallengeGoal);
JSON_RECORD_DEFINE(game::VisitChallengeGoal::Location);
JSON_RECORD_DEFINE(game::VisitChallengeGoal);

namespace game {

namespace ChallengeProgress {

int32_t AddSaturated(int32_t a, int32_t b) noexcept {
  // The sum is taken in 64 bits because a 32-bit overflow would be undefined: 2147483647 + 1 gives
  // 2147483648 here and is then held at 2147483647.
  const int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A NaN written once would survive all later additions, so a NaN amount leaves the old value as it
// is.
double AddAmount(double a, double b) noexcept { return std::isnan(b) ? a : a + b; }

}  // namespace ChallengeProgress

// Marking an object already built is harmless: the saved old value is true, and undoing writes
// true again. The object must be owned by a shared_ptr, or the undo finds no record to restore.
UndoStatePtr<IGameplayModel> BuildChallengeGoal::Object::MakeBuilt() {
  return ChallengeProgress::Set(*this, &Object::IsBuilt, true);
}

int32_t BuildChallengeGoal::Object::CalcHash() const {
  return core::Hash::Of(TypeId).With(IsBuilt);
}

bool BuildChallengeGoal::IsCompleted() const {
  // A null entry counts as built, so it cannot block the goal.
  return std::all_of(Objects.begin(), Objects.end(),
                     [](const auto& object) { return !object || object->IsBuilt; });
}

int32_t BuildChallengeGoal::CalcHash() const { return core::Hash::Of(Objects); }

// With 4 of 5 crafted, a count of 3 gives 7, and the undo restores 4.
UndoStatePtr<IGameplayModel> CraftChallengeGoal::InventoryItem::Crafted(int32_t count) {
  return ChallengeProgress::Add(*this, &InventoryItem::CompletedCount, count);
}

int32_t CraftChallengeGoal::InventoryItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(RequiredCount).With(CompletedCount);
}

// An entry that requires 0 is complete from the start.
bool CraftChallengeGoal::IsCompleted() const { return ChallengeProgress::AllCounted(Items); }

int32_t CraftChallengeGoal::CalcHash() const { return core::Hash::Of(Items); }

bool KillChallengeGoal::Npc::IsSuitable(const SceneWrapper& scene, SceneObjectTypeId prototypeId,
                                        std::optional<InventoryItemTypeId> playerWeaponTypeId,
                                        const IStaticDataService& staticData) const {
  return IsSuitable(scene.TypeId(), prototypeId, playerWeaponTypeId, staticData);
}

bool KillChallengeGoal::Npc::IsSuitable(SceneTypeId sceneTypeId, SceneObjectTypeId prototypeId,
                                        std::optional<InventoryItemTypeId> playerWeaponTypeId,
                                        const IStaticDataService& staticData) const {
  if (TypeId && *TypeId != prototypeId) return false;
  // An absent list accepts any scene; an empty one finds no match and refuses them all.
  if (SceneTypeIds &&
      std::find(SceneTypeIds->begin(), SceneTypeIds->end(), sceneTypeId) == SceneTypeIds->end()) {
    return false;
  }
  // A required weapon decides alone: AttackTypeId is not looked at after it, and an unknown player
  // weapon fails.
  if (WeaponTypeId) {
    return playerWeaponTypeId && HasSamePrototype(*WeaponTypeId, *playerWeaponTypeId, staticData);
  }
  if (AttackTypeId) {
    if (!playerWeaponTypeId) return false;
    const std::shared_ptr<const InventoryItemType> weapon = AsType(*playerWeaponTypeId, staticData);
    // The attack type sits deep in the weapon's static row; an item without equipment or weapon
    // info does not count.
    return weapon && weapon->EquipmentInfo && weapon->EquipmentInfo->WeaponInfo &&
           weapon->EquipmentInfo->WeaponInfo->AttackType == *AttackTypeId;
  }
  // With neither a weapon nor an attack type required, a kill with an unknown weapon counts too.
  return true;
}

UndoStatePtr<IGameplayModel> KillChallengeGoal::Npc::Complete(int32_t count) {
  return ChallengeProgress::Add(*this, &Npc::CompletedCount, count);
}

int32_t KillChallengeGoal::Npc::CalcHash() const {
  return core::Hash::Of(TypeId)
      .With(WeaponTypeId)
      .With(SceneTypeIds)
      .With(AttackTypeId)
      .With(RequiredCount)
      .With(CompletedCount);
}

bool KillChallengeGoal::IsCompleted() const { return ChallengeProgress::AllCounted(Npcs); }

int32_t KillChallengeGoal::CalcHash() const { return core::Hash::Of(Npcs); }

UndoStatePtr<IGameplayModel> VisitChallengeGoal::Location::Visit() {
  return ChallengeProgress::Set(*this, &Location::IsVisited, true);
}

int32_t VisitChallengeGoal::Location::CalcHash() const {
  return core::Hash::Of(TypeId).With(IsVisited);
}

bool VisitChallengeGoal::IsCompleted() const {
  return std::all_of(Locations.begin(), Locations.end(),
                     [](const auto& location) { return !location || location->IsVisited; });
}

int32_t VisitChallengeGoal::CalcHash() const { return core::Hash::Of(Locations); }

}  // namespace game
