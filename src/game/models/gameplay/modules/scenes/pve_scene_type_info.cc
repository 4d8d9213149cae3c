/*
 * Answers questions about a PvE scene type: its fixed rates, what a visit needs, and whether the
 * rules of an event location hold for the player. AreRequirementsSatisfied walks the rules of the
 * scene type and asks each one through Satisfied, which picks the part that is present and reads
 * the player's modules for it. A module that a rule needs but the player lacks raises an exception
 * instead of counting as an unmet rule. Nothing here changes the model.
 */
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::PveSceneTypeInfo);

namespace game {
namespace {

// Turns a null module into an exception; the name serves only its message.
template <class T>
const T& RequiredModule(const T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        base::Format("PvE event requirements need the player's {0}.", name));
  }
  return *module;
}

// Takes the time from the model's normalization, not the system clock, so the time rules follow
// the model's own time.
base::DateTime Now(const ISpUserWrapperReadonly& user) {
  return RequiredModule(user.Normalization(), "model clock").Time();
}

// Without static data the answer is false, so a NoActiveEvents rule then holds. A scene whose type
// is not found is skipped.
bool AnyEventScene(const ISpScenesWrapperReadonly& scenes) {
  const auto service = core::Pull<IStaticDataService>().Get();
  if (!service) return false;
  for (const ISpSceneWrapperReadonly* scene : scenes.All()) {
    const auto type = AsType(scene->TypeId(), *service);
    if (type && type->IsEvent()) return true;
  }
  return false;
}

}  // namespace

bool PveEventSceneRequirement::Satisfied(const IGameplayModelReadonly& model,
                                         const SceneType& sceneType) const {
  const ISpUserWrapperReadonly& user = model.User();
  const auto typeId = static_cast<int32_t>(sceneType.Id);
  if (GivenTimes) {
    // With MaxGivenTimes 3, counts 0 to 2 satisfy the rule and 3 does not.
    return RequiredModule(user.Map(), "map").EventGivenTimes(typeId) < GivenTimes->MaxGivenTimes;
  }
  if (UserAbsent) {
    const auto previous = RequiredModule(user.Common(), "common part").LastSignInTimePrev();
    // A player with no previous sign-in fails the rule. The comparison is strict: with ForTime of
    // 7 days, an absence of exactly 7 days is not enough.
    return previous && Now(user) - *previous > UserAbsent->ForTime;
  }
  if (FirstMoveOut) return !RequiredModule(user.Stats(), "statistics").VisitedScenes();
  if (ObjectsBuilt) {
    // An absent or empty list holds before the scenes module is asked for, so it cannot throw
    // here.
    if (!ObjectsBuilt->Objects || ObjectsBuilt->Objects->empty()) return true;
    const ISpSceneWrapperReadonly* sector = RequiredModule(user.Scenes(), "scenes").Sector();
    // A missing sector fails the rule. Only Contains is asked, so a higher level of a listed type
    // does not count, unlike in PveSceneRequirements::Validate.
    return sector && std::all_of(ObjectsBuilt->Objects->begin(), ObjectsBuilt->Objects->end(),
                                 [&](SceneObjectTypeId id) { return sector->Contains(id); });
  }
  if (NoActiveEvents) return !AnyEventScene(RequiredModule(user.Scenes(), "scenes"));
  if (CooldownElapsed) {
    // The bound is inclusive: with Time of 2 hours and a creation at 10:00, the rule holds again
    // from 12:00 exactly.
    const auto created = RequiredModule(user.Map(), "map").EventTimeOf(typeId);
    // The difference of two times never overflows, as adding the span to the smallest time
    // might.
    return !created || Now(user) - *created >= CooldownElapsed->Time;
  }
  return true;
}

bool PveEventSceneTypeInfo::AreRequirementsSatisfied(const IGameplayModelReadonly& model,
                                                     const SceneType& sceneType) {
  // A scene type without an event part passes too, so a true result does not show that the type is
  // an event.
  if (!sceneType.PveInfo || !sceneType.PveInfo->EventInfo) return true;
  const auto& requirements = sceneType.PveInfo->EventInfo->Requirements;
  if (!requirements) return true;
  return std::all_of(requirements->begin(), requirements->end(),
                     [&](const PveEventSceneRequirement& requirement) {
                       return requirement.Satisfied(model, sceneType);
                     });
}

int32_t PveSceneTypeInfo::GetRate(SceneRateType rateType) const {
  // Each case returns, so the throw below is reached only by a number that matches no enumerator.
  switch (rateType) {
    case SceneRateType::Difficulty:
      return Difficulty;
    case SceneRateType::Wood:
      return WoodRate;
    case SceneRateType::Stone:
      return StoneRate;
    case SceneRateType::Ore:
      return OreRate;
    case SceneRateType::Loot:
      return LootRate;
  }
  throw base::ArgumentException("type");
}

// Compares exact types: an entry for a lower level does not match a higher one, although Validate
// would accept the higher object in the sector.
bool PveSceneTypeInfo::Requires(SceneObjectTypeId sceneObjectTypeId) const {
  if (!Requirements || !Requirements->SceneObjects) return false;
  return std::any_of(Requirements->SceneObjects->begin(), Requirements->SceneObjects->end(),
                     [&](const PveSceneRequirementSceneObject& entry) {
                       return entry.TypeId == sceneObjectTypeId;
                     });
}

// Consumable and merely carried items count alike.
bool PveSceneTypeInfo::Requires(InventoryItemTypeId inventoryItemTypeId) const {
  if (!Requirements || !Requirements->InventoryItems) return false;
  return std::any_of(Requirements->InventoryItems->begin(), Requirements->InventoryItems->end(),
                     [&](const PveSceneRequirementInventoryItem& entry) {
                       return entry.TypeId == inventoryItemTypeId;
                     });
}

}  // namespace game
