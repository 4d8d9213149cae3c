#pragma once

// The PvE part of a scene type: the fixed rates of its locations, what a visit requires, how long
// a location stays active, and for event locations the rules that decide whether the server may
// give one to the player.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "json/record.h"

namespace game {

class IGameplayModelReadonly;
enum class SceneRateType : int32_t;
struct SceneType;

// One rule of an event location, in the first of its six parts that is present; a record with
// none holds. Every part reads the player's model at its normalization time.
struct PveEventSceneRequirement final {
  // The player was given this event location fewer than MaxGivenTimes times.
  struct GivenTimesRequirement final {
    int32_t MaxGivenTimes = 0;

    JSON_RECORD(GivenTimesRequirement, JF(MaxGivenTimes, "t"));
  };
  // The player signed in before, more than ForTime before now.
  struct UserAbsentRequirement final {
    base::TimeSpan ForTime;

    JSON_RECORD(UserAbsentRequirement, JF(ForTime, "t"));
  };
  // The player has never moved into any scene.
  struct FirstMoveOutRequirement final {
    JSON_RECORD(FirstMoveOutRequirement);
  };
  // The player's sector holds an object of exactly each listed type.
  struct ObjectsBuiltRequirement final {
    std::optional<std::vector<SceneObjectTypeId>> Objects;

    JSON_RECORD(ObjectsBuiltRequirement, JF(Objects, "i"));
  };
  // None of the player's scenes is of an event type.
  struct NoActiveEventsRequirement final {
    JSON_RECORD(NoActiveEventsRequirement);
  };
  // No location of this type was created, or it was created at least Time before now.
  struct CooldownElapsedRequirement final {
    base::TimeSpan Time;

    JSON_RECORD(CooldownElapsedRequirement, JF(Time, "s"));
  };

  std::shared_ptr<GivenTimesRequirement> GivenTimes;
  std::shared_ptr<UserAbsentRequirement> UserAbsent;
  std::shared_ptr<FirstMoveOutRequirement> FirstMoveOut;
  std::shared_ptr<ObjectsBuiltRequirement> ObjectsBuilt;
  std::shared_ptr<NoActiveEventsRequirement> NoActiveEvents;
  std::shared_ptr<CooldownElapsedRequirement> CooldownElapsed;

  // Whether the rule holds for an event location of `sceneType` (the map's counts and creation
  // times are those of its id). Under the model's read or edit guard.
  bool Satisfied(const IGameplayModelReadonly& model, const SceneType& sceneType) const;

  JSON_RECORD(PveEventSceneRequirement, JF(GivenTimes, "g"), JF(UserAbsent, "a"),
              JF(FirstMoveOut, "f"), JF(ObjectsBuilt, "c"), JF(NoActiveEvents, "n"),
              JF(CooldownElapsed, "w"));
};

struct PveEventSceneTypeInfo final {
  std::optional<std::vector<PveEventSceneRequirement>> Requirements;
  bool Manual = false;  // the player may start the event with a treasure map

  // Whether every rule of `sceneType`'s own event part holds, in list order up to the first that
  // does not; true when that part or its list is absent.
  static bool AreRequirementsSatisfied(const IGameplayModelReadonly& model,
                                       const SceneType& sceneType);

  JSON_RECORD(PveEventSceneTypeInfo, JF(Requirements, "r"), JF(Manual, "c"));
};

struct PveSceneTypeInfo final {
  std::shared_ptr<PveSceneRequirements> Requirements;  // may be absent
  int32_t Difficulty = 0;
  int32_t WoodRate = 0;
  int32_t StoneRate = 0;
  int32_t OreRate = 0;
  int32_t LootRate = 0;
  double ActiveHours = 0;  // how long a location of the type stays active once created
  std::shared_ptr<PveEventSceneTypeInfo> EventInfo;  // present for event locations

  bool IsEvent() const noexcept { return EventInfo != nullptr; }

  // The fixed rate of the type; ArgumentException "type" for a value outside SceneRateType.
  int32_t GetRate(SceneRateType rateType) const;
  // Whether a visit requires an object, or an item, of the type; false without the list.
  bool Requires(SceneObjectTypeId sceneObjectTypeId) const;
  bool Requires(InventoryItemTypeId inventoryItemTypeId) const;

  JSON_RECORD_DECL(PveSceneTypeInfo, JF(Requirements, "r"), JF(Difficulty, "f"), JF(WoodRate, "w"),
                   JF(StoneRate, "e"), JF(OreRate, "o"), JF(LootRate, "l"), JF(ActiveHours, "h"),
                   JF(EventInfo, "v"));
};

}  // namespace game
