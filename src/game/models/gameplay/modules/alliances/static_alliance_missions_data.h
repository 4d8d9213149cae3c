#pragma once

// The alliance missions' static data ("am" of the alliances section): the mission types with
// their reward steps, the point tables of resource and PvE missions, the timetable and the pool.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

enum class ResourcesAllianceMissionCategory : int32_t {
  Mining = 1,
  CraftFood = 2,
  CraftMaterials = 3,
};

enum class PveAllianceMissionCategory : int32_t {
  Common = 1,
  SpecificUndead = 2,
  SpecificAnimals = 3,
  SpecificCreatures = 4,
  SpecificKings = 5,
  SpecificSpiders = 6,
  MixedUndead = 7,
  MixedAnimals = 8,
  MixedCreatures = 9,
  MixedKings = 10,
  MixedSpiders = 11,
};

// The member's name, else the number.
std::string ToString(ResourcesAllianceMissionCategory category);
std::string ToString(PveAllianceMissionCategory category);

struct ExperienceAllianceMissionType {
  JSON_RECORD(ExperienceAllianceMissionType);
};

struct ResourcesAllianceMissionType {
  ResourcesAllianceMissionCategory Category = ResourcesAllianceMissionCategory::Mining;

  bool IsMining() const noexcept { return Category == ResourcesAllianceMissionCategory::Mining; }
  bool IsCraftFood() const noexcept {
    return Category == ResourcesAllianceMissionCategory::CraftFood;
  }
  bool IsCraftMaterials() const noexcept {
    return Category == ResourcesAllianceMissionCategory::CraftMaterials;
  }
  bool IsCraft() const noexcept { return IsCraftFood() || IsCraftMaterials(); }

  JSON_RECORD(ResourcesAllianceMissionType, JF(Category, "a"));
};

struct PveAllianceMissionType {
  PveAllianceMissionCategory Category = PveAllianceMissionCategory::Common;

  JSON_RECORD(PveAllianceMissionType, JF(Category, "a"));
};

struct AllianceMissionReward {
  // One step, reached when the alliance's total comes to Points.
  struct Item {
    int32_t Points = 0;
    int32_t Count = 0;
    std::optional<game::BankItemTypeId> BankItemTypeId;
    std::optional<game::RewardChestTypeId> RewardChestTypeId;
    bool IsExtra = false;  // read by the missions' screens

    JSON_RECORD(Item, JF(Points, "p"), JF(Count, "c"), JF(BankItemTypeId, "b"),
                JF(RewardChestTypeId, "r"), JF(IsExtra, "e"));
  };

  std::vector<Item> Items;

  JSON_RECORD(AllianceMissionReward, JF(Items, "i"));
};

struct AllianceMissionType {
  AllianceMissionCategory Category = AllianceMissionCategory::Experience;
  int32_t Id = 0;
  int32_t Weight = 0;              // not read by the client
  int32_t MinRewardThreshold = 0;  // a member's own points needed before any reward
  AllianceMissionReward Reward;
  std::optional<ExperienceAllianceMissionType> Experience;
  std::optional<ResourcesAllianceMissionType> Resources;
  std::optional<PveAllianceMissionType> Pve;

  bool IsExperience() const noexcept { return Experience.has_value(); }
  bool IsResources() const noexcept { return Resources.has_value(); }
  bool IsPve() const noexcept { return Pve.has_value(); }
  // The smallest Points of the reward steps; none without steps.
  std::optional<int32_t> LowestRewardPoints() const;

  JSON_RECORD(AllianceMissionType, JF(Category, "c"), JF(Id, "i"), JF(Weight, "w"),
              JF(MinRewardThreshold, "m"), JF(Reward, "r"), JF(Experience, "e"), JF(Resources, "o"),
              JF(Pve, "v"));
};

struct ResourcesAllianceMissionsPoints {
  struct Item {
    ResourcesAllianceMissionCategory Category = ResourcesAllianceMissionCategory::Mining;
    std::optional<base::Dictionary<int32_t, int32_t>> ValueByItem;    // by inventory item type
    std::optional<base::Dictionary<int32_t, int32_t>> ValueByObject;  // by scene-object type

    JSON_RECORD(Item, JF(Category, "c"), JF(ValueByItem, "i"), JF(ValueByObject, "o"));
  };

  std::vector<Item> Items;

  // The first item of the category; LogicException "Couldn't find points item for [ {0} ]
  // category. There are only [ ... ]." naming every item's category.
  const Item& ItemWith(ResourcesAllianceMissionCategory category) const;

  JSON_RECORD(ResourcesAllianceMissionsPoints, JF(Items, "i"));
};

struct PveAllianceMissionsPoints {
  struct Item {
    PveAllianceMissionCategory Category = PveAllianceMissionCategory::Common;
    std::optional<base::Dictionary<int32_t, int32_t>> ValueByObject;  // by scene-object type

    JSON_RECORD(Item, JF(Category, "c"), JF(ValueByObject, "v"));
  };

  std::vector<Item> Items;

  // As the resources' form.
  const Item& ItemWith(PveAllianceMissionCategory category) const;

  JSON_RECORD(PveAllianceMissionsPoints, JF(Items, "i"));
};

struct AllianceMissionsPoints {
  ResourcesAllianceMissionsPoints Resources;
  PveAllianceMissionsPoints Pve;

  // A kill, a mined or collected object: the PvE table of a PvE type, else the resources
  // table's ValueByObject of a resources type, else 0. An id the table lacks gives 0; a PvE item
  // without its map is an ArgumentException.
  int32_t Of(const AllianceMissionType& type, SceneObjectTypeId objectTypeId) const;
  // A crafted item: the resources table's ValueByItem of a resources type, else 0.
  int32_t Of(const AllianceMissionType& type, InventoryItemTypeId itemTypeId) const;

  JSON_RECORD(AllianceMissionsPoints, JF(Resources, "p"), JF(Pve, "v"));
};

struct AllianceMissionsPool {
  base::Dictionary<int32_t, std::vector<int32_t>> TypeIdsByCategory;  // not read by the client

  JSON_RECORD(AllianceMissionsPool, JF(TypeIdsByCategory, "i"));
};

struct StaticAllianceMissionsData {
  double XpMultiplier = 0;  // mission points per experience point
  std::vector<std::shared_ptr<AllianceMissionType>> All;
  AllianceMissionsPoints Points;
  std::optional<AllianceMissionsSchedule> Schedule;
  AllianceMissionsPool Initial;

  // The first type with the id, or none.
  std::shared_ptr<const AllianceMissionType> OneWith(int32_t id) const;
  // LogicException "Couldn't find alliance mission type with [ {0} ] id." when there is none.
  std::shared_ptr<const AllianceMissionType> Required(int32_t id) const;

  JSON_RECORD(StaticAllianceMissionsData, JF(XpMultiplier, "x"), JF(All, "i"), JF(Points, "o"),
              JF(Schedule, "s"), JF(Initial, "p"));
};

}  // namespace game
