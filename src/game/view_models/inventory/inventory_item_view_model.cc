/*
 * Resolves an item type id against static data and publishes the id, a level and a roman numeral.
 * Set finds the type row once and passes it to GetLevel and GetScrollIndex, which for blueprints
 * go on to the recipe that requires them. Absent static data, rows or recipes travel as null and
 * end as no value, so the id is published in every case.
 */
#include "game/view_models/inventory/inventory_item_view_model.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The recipe whose upgrade lists the blueprint of `type`; null for other types and without one.
std::shared_ptr<const ItemRecipe> RecipeRequiringBlueprint(const InventoryItemType& type,
                                                           const StaticData* statics) {
  if (!type.BlueprintInfo || !statics || !statics->Crafting) return nullptr;
  return statics->Crafting->RecipeThatRequires(type.BlueprintInfo->BlueprintId);
}

}  // namespace

void InventoryItemViewModel::Set(int32_t inventoryItemTypeId) {
  _value = inventoryItemTypeId;
  const auto statics = _staticData->Data();
  const auto type =
      statics && statics->Inventory
          ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(inventoryItemTypeId))
          : nullptr;
  TypeId.Set(inventoryItemTypeId);
  // GetLevel takes a reference, so a missing row must be filtered out here; GetScrollIndex takes a
  // pointer and does that itself.
  Level.Set(type ? GetLevel(*type) : std::nullopt);
  ScrollIndex.Set(GetScrollIndexRomulText(GetScrollIndex(type.get())));
}

std::optional<int32_t> InventoryItemViewModel::GetLevel(const InventoryItemType& type) const {
  // A neighbour in the level chain settles it, even for a blueprint; the recipe is consulted only
  // for types that stand alone.
  if (type.HasNextLevel() || type.HasPreviousLevel()) return type.Level(*_staticData);
  const auto statics = _staticData->Data();
  const auto recipe = RecipeRequiringBlueprint(type, statics.get());
  if (!recipe) return std::nullopt;
  // A recipe was found, which implies that statics is not null. A recipe of level 2 gives its
  // blueprint level 3.
  return recipe->Level(*statics) + 1;
}

std::optional<int32_t> InventoryItemViewModel::GetScrollIndex(const InventoryItemType* type) const {
  if (!type || !type->IsBlueprint()) return std::nullopt;
  const auto statics = _staticData->Data();
  const auto recipe = RecipeRequiringBlueprint(*type, statics.get());
  if (!recipe || !recipe->UpgradeInfo) return std::nullopt;
  const auto& listed = recipe->UpgradeInfo->Blueprints;
  // BlueprintInfo is set here, since no recipe is returned without it. The list holds plain
  // integers, hence the cast; with a repeated id the first position counts.
  const auto found = std::find(listed.begin(), listed.end(),
                               static_cast<int32_t>(type->BlueprintInfo->BlueprintId));
  if (found == listed.end()) return std::nullopt;
  return static_cast<int32_t>(found - listed.begin()) + 1;
}

std::string InventoryItemViewModel::GetScrollIndexRomulText(std::optional<int32_t> scrollIndex) {
  // The values must stay in descending order with the subtractive pairs among them, as the loop
  // takes the largest that fits: 14 takes X, then IV, giving "XIV". With 1 ahead of 4 it would end
  // in "IIII".
  static constexpr std::array<std::pair<int32_t, const char*>, 13> kRomanNumerals{{{1000, "M"},
                                                                                   {900, "CM"},
                                                                                   {500, "D"},
                                                                                   {400, "CD"},
                                                                                   {100, "C"},
                                                                                   {90, "XC"},
                                                                                   {50, "L"},
                                                                                   {40, "XL"},
                                                                                   {10, "X"},
                                                                                   {9, "IX"},
                                                                                   {5, "V"},
                                                                                   {4, "IV"},
                                                                                   {1, "I"}}};
  std::string text;
  if (!scrollIndex) return text;
  int32_t rest = *scrollIndex;
  for (const auto& [value, letters] : kRomanNumerals) {
    // A rest of 0 or less fails every test and leaves the text empty. Nothing caps the top, so
    // 4000 repeats M four times.
    while (rest >= value) {
      text += letters;
      rest -= value;
    }
  }
  return text;
}

}  // namespace game
