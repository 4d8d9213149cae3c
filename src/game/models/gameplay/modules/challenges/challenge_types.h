/*
 * Describes challenge types as plain data records read by short JSON keys. A kind's type record
 * joins an ordering number, an optional requirement and an optional goal template, and the goal
 * template lists what has to be done. Keys are local to their record, so one letter can mean
 * different things: "t" is ReceiveType in CraftChallengeType but TypeId in its goal's Item.
 * Progress is not kept here; it lives in the goals of the player's challenges.
 */
#pragma once

// The templates of the challenge types: the requirements and orders by which the server hands
// challenges out and the goal templates it builds them from. The client reads only the kill and
// craft templates' ReceiveType; the rest is carried as it comes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/challenges/daily_goal_kind_reads.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "json/record.h"

namespace game {

// A forward declaration is enough for the shared_ptr that New returns; code that reads the goal
// needs its full definition.
struct DailyChallengeGainXpGoal;

// No member has the value 0, so a value-initialised ReceiveType equals neither OneTime nor
// Infinite until it is filled.
enum class ChallengeReceiveType : int32_t { OneTime = 1, Infinite = 2 };

// The fields are optional so that an absent condition stays distinct from a condition of 0.
struct BuildChallengeRequirement final {
  std::optional<int32_t> Level;
  std::optional<SceneObjectTypeId> PlacedObjectTypeId;
  std::optional<int32_t> IngredientsPercentage;
  JSON_RECORD_DECL(BuildChallengeRequirement, JF(Level, "l"), JF(PlacedObjectTypeId, "p"),
                   JF(IngredientsPercentage, "i"));
};

struct BuildChallengeGoalType final {
  // Names the object alone; the matching entry of BuildChallengeGoal adds the IsBuilt flag.
  struct Object final {
    SceneObjectTypeId TypeId{};
    JSON_RECORD_DECL(Object, JF(TypeId, "t"));
  };
  // BuildChallengeGoal counts as completed when it has no objects, so a goal made from an empty
  // list would be done at once.
  std::vector<Object> Objects;
  JSON_RECORD_DECL(BuildChallengeGoalType, JF(Objects, "o"));
};

// Has a single order and no ReceiveType, unlike the craft and kill types.
struct BuildChallengeType final {
  int32_t Order = 0;
  std::optional<BuildChallengeRequirement> Requirement;
  std::optional<BuildChallengeGoalType> Goal;
  JSON_RECORD_DECL(BuildChallengeType, JF(Order, "o"), JF(Requirement, "r"), JF(Goal, "g"));
};

struct CraftChallengeRequirement final {
  std::optional<int32_t> Level;
  std::optional<SceneObjectTypeId> PlacedObjectTypeId;
  JSON_RECORD_DECL(CraftChallengeRequirement, JF(Level, "l"), JF(PlacedObjectTypeId, "p"));
};

struct CraftChallengeGoalType final {
  struct Item final {
    InventoryItemTypeId TypeId{};
    // The number to craft; the player's goal entry keeps it apart from progress, as RequiredCount
    // beside CompletedCount.
    int32_t Count = 0;
    JSON_RECORD_DECL(Item, JF(TypeId, "t"), JF(Count, "c"));
  };
  std::vector<Item> Items;
  JSON_RECORD_DECL(CraftChallengeGoalType, JF(Items, "i"));
};

struct CraftChallengeType final {
  int32_t Order1 = 0;
  int32_t Order2 = 0;
  // Shares the key "t" with KillChallengeType's field, so both types are read alike.
  ChallengeReceiveType ReceiveType{};
  std::optional<CraftChallengeRequirement> Requirement;
  std::optional<CraftChallengeGoalType> Goal;
  JSON_RECORD_DECL(CraftChallengeType, JF(Order1, "o"), JF(Order2, "a"), JF(ReceiveType, "t"),
                   JF(Requirement, "r"), JF(Goal, "g"));
};

struct KillChallengeRequirement final {
  std::optional<int32_t> Level;
  std::optional<InventoryItemTypeId> ItemTypeId;
  JSON_RECORD_DECL(KillChallengeRequirement, JF(Level, "l"), JF(ItemTypeId, "i"));
};

struct KillChallengeGoalType final {
  struct Entry final {
    // Carries the key "t", as TypeId does in KillChallengeGoal::Npc; the names differ but the keys
    // agree.
    std::optional<SceneObjectTypeId> PrototypeId;
    // In the player's goal a weapon takes precedence over an attack type: with both set,
    // Npc::IsSuitable compares the weapon alone.
    std::optional<InventoryItemTypeId> WeaponTypeId;
    std::optional<WeaponAttackType> AttackTypeId;
    // The optional around the vector keeps two cases apart: absent means any scene, present and
    // empty means none.
    std::optional<std::vector<SceneTypeId>> SceneTypeIds;
    int32_t Count = 0;
    JSON_RECORD_DECL(Entry, JF(PrototypeId, "t"), JF(WeaponTypeId, "w"), JF(AttackTypeId, "a"),
                     JF(SceneTypeIds, "s"), JF(Count, "c"));
  };
  std::vector<Entry> Npcs;
  JSON_RECORD_DECL(KillChallengeGoalType, JF(Npcs, "n"));
};

struct KillChallengeType final {
  int32_t Order1 = 0;
  int32_t Order2 = 0;
  ChallengeReceiveType ReceiveType{};
  std::optional<KillChallengeRequirement> Requirement;
  std::optional<KillChallengeGoalType> Goal;
  JSON_RECORD_DECL(KillChallengeType, JF(Order1, "o"), JF(Order2, "a"), JF(ReceiveType, "t"),
                   JF(Requirement, "r"), JF(Goal, "g"));
};

struct VisitChallengeRequirement final {
  std::optional<int32_t> Level;
  JSON_RECORD_DECL(VisitChallengeRequirement, JF(Level, "l"));
};

struct VisitChallengeGoalType final {
  struct Location final {
    SceneTypeId TypeId{};
    JSON_RECORD_DECL(Location, JF(TypeId, "t"));
  };
  std::vector<Location> Locations;
  // The key is "o" here, while VisitChallengeGoal stores its locations under "i"; the two records
  // cannot be read from each other's JSON.
  JSON_RECORD_DECL(VisitChallengeGoalType, JF(Locations, "o"));
};

struct VisitChallengeType final {
  int32_t Order = 0;
  std::optional<VisitChallengeRequirement> Requirement;
  std::optional<VisitChallengeGoalType> Goal;
  JSON_RECORD_DECL(VisitChallengeType, JF(Order, "o"), JF(Requirement, "r"), JF(Goal, "g"));
};

// The goal templates of the daily kinds: one of the nine is set.
struct DailyChallengeCollectGoalType final {
  struct Resource final {
    InventoryItemTypeId TypeId{};
    // Daily resources carry a range where the craft template has one Count. The record does not
    // check that MinCount is at most MaxCount.
    int32_t MinCount = 0;
    int32_t MaxCount = 0;
    JSON_RECORD_DECL(Resource, JF(TypeId, "t"), JF(MinCount, "m"), JF(MaxCount, "x"));
  };
  std::vector<Resource> Resources;
  JSON_RECORD_DECL(DailyChallengeCollectGoalType, JF(Resources, "r"));
};

struct DailyChallengeKillGoalType final {
  // Simpler than KillChallengeGoalType::Entry: the type is required, and there is no weapon,
  // attack or scene condition.
  struct Npc final {
    SceneObjectTypeId TypeId{};
    int32_t MinCount = 0;
    int32_t MaxCount = 0;
    JSON_RECORD_DECL(Npc, JF(TypeId, "t"), JF(MinCount, "m"), JF(MaxCount, "x"));
  };
  std::vector<Npc> Npcs;
  JSON_RECORD_DECL(DailyChallengeKillGoalType, JF(Npcs, "n"));
};

struct DailyChallengeLootGoalType final {
  struct Chest final {
    SceneObjectTypeId TypeId{};
    int32_t MinCount = 0;
    int32_t MaxCount = 0;
    JSON_RECORD_DECL(Chest, JF(TypeId, "t"), JF(MinCount, "m"), JF(MaxCount, "x"));
  };
  std::vector<Chest> Chests;
  JSON_RECORD_DECL(DailyChallengeLootGoalType, JF(Chests, "c"));
};

// Carries a bare number, with no list of what has to be completed.
struct DailyChallengeCompleteGoalType final {
  int32_t Count = 0;
  JSON_RECORD_DECL(DailyChallengeCompleteGoalType, JF(Count, "c"));
};

struct DailyChallengeLearnBlueprintGoalType final {
  int32_t Count = 0;
  JSON_RECORD_DECL(DailyChallengeLearnBlueprintGoalType, JF(Count, "c"));
};

// Amount is stored under "c", the key that the counting templates use for Count.
struct DailyChallengeGainXpGoalType final {
  int32_t Amount = 0;
  // A fresh goal requiring Amount, nothing gained.
  std::shared_ptr<DailyChallengeGainXpGoal> New() const;
  JSON_RECORD_DECL(DailyChallengeGainXpGoalType, JF(Amount, "c"));
};

struct DailyChallengeBeOnlineGoalType final {
  // An hour online is written as 3600.
  int32_t Amount = 0;  // seconds
  JSON_RECORD_DECL(DailyChallengeBeOnlineGoalType, JF(Amount, "c"));
};

struct DailyChallengeOpenSessionChestGoalType final {
  int32_t Count = 0;
  JSON_RECORD_DECL(DailyChallengeOpenSessionChestGoalType, JF(Count, "c"));
};

// Has the same shape and keys as VisitChallengeGoalType but is a separate type, so a change to one
// does not reach the other.
struct DailyChallengeVisitGoalType final {
  struct Location final {
    SceneTypeId TypeId{};
    JSON_RECORD_DECL(Location, JF(TypeId, "t"));
  };
  std::vector<Location> Locations;
  JSON_RECORD_DECL(DailyChallengeVisitGoalType, JF(Locations, "o"));
};

// The record itself does not enforce that a single kind is set; that rule rests on the data.
struct DailyChallengeGoalType final {
  std::optional<DailyChallengeCollectGoalType> Collect;
  std::optional<DailyChallengeKillGoalType> Kill;
  std::optional<DailyChallengeLootGoalType> Loot;
  std::optional<DailyChallengeCompleteGoalType> Complete;
  std::optional<DailyChallengeLearnBlueprintGoalType> LearnBlueprint;
  std::optional<DailyChallengeGainXpGoalType> GainXp;
  std::optional<DailyChallengeBeOnlineGoalType> BeOnline;
  std::optional<DailyChallengeOpenSessionChestGoalType> OpenSessionChest;
  std::optional<DailyChallengeVisitGoalType> Visit;

  // These tests look at their own field alone: with Collect and Kill both set, IsCollect and
  // IsKill would both be true, and a chain of tests would take whichever it asks first.
  bool IsCollect() const noexcept { return Collect.has_value(); }
  bool IsKill() const noexcept { return Kill.has_value(); }
  bool IsLoot() const noexcept { return Loot.has_value(); }
  bool IsComplete() const noexcept { return Complete.has_value(); }
  bool IsLearnBlueprint() const noexcept { return LearnBlueprint.has_value(); }
  bool IsGainXp() const noexcept { return GainXp.has_value(); }
  bool IsBeOnline() const noexcept { return BeOnline.has_value(); }
  bool IsOpenSessionChest() const noexcept { return OpenSessionChest.has_value(); }
  bool IsVisit() const noexcept { return Visit.has_value(); }

  // Complete uses "d" because "c" already belongs to Collect; a new kind needs a letter not yet
  // taken in this list.
  JSON_RECORD_DECL(DailyChallengeGoalType, JF(Collect, "c"), JF(Kill, "k"), JF(Loot, "l"),
                   JF(Complete, "d"), JF(LearnBlueprint, "b"), JF(GainXp, "x"), JF(BeOnline, "o"),
                   JF(OpenSessionChest, "s"), JF(Visit, "v"));
};

struct DailyChallengeRequirement final {
  std::optional<int32_t> Level;
  JSON_RECORD_DECL(DailyChallengeRequirement, JF(Level, "l"));
};

// Shares the DailyGoalKindReads base template with DailyChallenge, and both name their member
// Goal; look at the base before renaming it.
struct DailyChallengeType final : DailyGoalKindReads<DailyChallengeType> {
  int32_t ActivityOrder = 0;
  std::optional<DailyChallengeGoalType> Goal;
  std::optional<DailyChallengeRequirement> Requirement;

  // The order is kept under "a" here, not under "o" as in the build and visit types.
  JSON_RECORD_DECL(DailyChallengeType, JF(ActivityOrder, "a"), JF(Goal, "g"), JF(Requirement, "r"));
};

}  // namespace game
