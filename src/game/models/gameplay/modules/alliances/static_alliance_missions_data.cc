/*
 * Answers how many points an object or item is worth for a mission type, and finds mission types
 * by id. A points query first picks the table matching the part the type carries, then that
 * table's item for the type's category, then the value under the id. A missing category throws,
 * because the static data is then incomplete, while an id absent from a found map is worth 0.
 * Nothing here changes the data.
 */
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"

#include <algorithm>

#include "base/exceptions.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"

namespace game {

namespace {

// Shared by both point tables. A linear search returns the first match, so a later item of the
// same category is never reached. The reference points into `items` and lasts only as long as that
// vector is left unchanged.
template <class TItem, class TCategory>
const TItem& PointsItemWith(const std::vector<TItem>& items, TCategory category) {
  for (const TItem& item : items) {
    if (item.Category == category) return item;
  }
  // Reached only when nothing matched, so the list of names is built just for the error text.
  std::vector<std::string> categories;
  categories.reserve(items.size());
  for (const TItem& item : items) categories.push_back(ToString(item.Category));
  throw core::LogicException(0, "Couldn't find points item for [ " + ToString(category) +
                                    " ] category. There are only " +
                                    core::AsFormattedString(categories) + ".");
}

// A missing map and a missing id both give 0, so callers can't tell them apart; one that must,
// checks the map first.
int32_t ValueIn(const std::optional<base::Dictionary<int32_t, int32_t>>& values, int32_t id) {
  if (!values) return 0;
  const auto found = values->find(id);
  return found == values->end() ? 0 : found->second;
}

}  // namespace

std::string ToString(ResourcesAllianceMissionCategory category) {
  switch (category) {
    case ResourcesAllianceMissionCategory::Mining:
      return "Mining";
    case ResourcesAllianceMissionCategory::CraftFood:
      return "CraftFood";
    case ResourcesAllianceMissionCategory::CraftMaterials:
      return "CraftMaterials";
  }
  // Data can carry a number outside the enum, which then prints as digits, for example "12".
  return std::to_string(static_cast<int32_t>(category));
}

std::string ToString(PveAllianceMissionCategory category) {
  switch (category) {
    case PveAllianceMissionCategory::Common:
      return "Common";
    case PveAllianceMissionCategory::SpecificUndead:
      return "SpecificUndead";
    case PveAllianceMissionCategory::SpecificAnimals:
      return "SpecificAnimals";
    case PveAllianceMissionCategory::SpecificCreatures:
      return "SpecificCreatures";
    case PveAllianceMissionCategory::SpecificKings:
      return "SpecificKings";
    case PveAllianceMissionCategory::SpecificSpiders:
      return "SpecificSpiders";
    case PveAllianceMissionCategory::MixedUndead:
      return "MixedUndead";
    case PveAllianceMissionCategory::MixedAnimals:
      return "MixedAnimals";
    case PveAllianceMissionCategory::MixedCreatures:
      return "MixedCreatures";
    case PveAllianceMissionCategory::MixedKings:
      return "MixedKings";
    case PveAllianceMissionCategory::MixedSpiders:
      return "MixedSpiders";
  }
  return std::to_string(static_cast<int32_t>(category));
}

std::optional<int32_t> AllianceMissionType::LowestRewardPoints() const {
  std::optional<int32_t> lowest;
  // Reads every step, so the steps needn't be sorted: Points of 50, 20 and 80 give 20.
  for (const AllianceMissionReward::Item& step : Reward.Items) {
    if (!lowest || step.Points < *lowest) lowest = step.Points;
  }
  return lowest;
}

const ResourcesAllianceMissionsPoints::Item& ResourcesAllianceMissionsPoints::ItemWith(
    ResourcesAllianceMissionCategory category) const {
  return PointsItemWith(Items, category);
}

const PveAllianceMissionsPoints::Item& PveAllianceMissionsPoints::ItemWith(
    PveAllianceMissionCategory category) const {
  return PointsItemWith(Items, category);
}

int32_t AllianceMissionsPoints::Of(const AllianceMissionType& type,
                                   SceneObjectTypeId objectTypeId) const {
  const auto id = static_cast<int32_t>(objectTypeId);
  // The PvE part is tested first, so a type carrying both parts is scored by the PvE table alone.
  // If its item maps 7 to 30, object 7 gives 30 and object 8 gives 0.
  if (type.Pve) {
    const PveAllianceMissionsPoints::Item& item = Pve.ItemWith(type.Pve->Category);
    // Checked here because ValueIn would turn a missing map into 0. The resources branch below has
    // no such check and does give 0.
    if (!item.ValueByObject) throw base::ArgumentNullException("ValueByObject");
    return ValueIn(item.ValueByObject, id);
  }
  if (type.Resources)
    return ValueIn(Resources.ItemWith(type.Resources->Category).ValueByObject, id);
  return 0;
}

int32_t AllianceMissionsPoints::Of(const AllianceMissionType& type,
                                   InventoryItemTypeId itemTypeId) const {
  if (!type.Resources) return 0;
  return ValueIn(Resources.ItemWith(type.Resources->Category).ValueByItem,
                 static_cast<int32_t>(itemTypeId));
}

std::shared_ptr<const AllianceMissionType> StaticAllianceMissionsData::OneWith(int32_t id) const {
  // Null entries in the list are skipped rather than dereferenced.
  const auto found = std::find_if(All.begin(), All.end(),
                                  [id](const auto& type) { return type && type->Id == id; });
  return found == All.end() ? nullptr : *found;
}

std::shared_ptr<const AllianceMissionType> StaticAllianceMissionsData::Required(int32_t id) const {
  // For callers that can't go on without the type; OneWith suits those that accept null.
  if (auto type = OneWith(id)) return type;
  throw core::LogicException("Couldn't find alliance mission type with [ {0} ] id.", id);
}

}  // namespace game
