#pragma once

// The comparison table of a hero recipe of an upgrade chain: one row per parameter of the
// recipe's product against the product of its previous level (when that level is the one to
// upgrade from), each value rounded to the row's digits, halves to even. ItemParameterViewModel
// shows one row.
//
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"

namespace game {

struct BattleTypeParameters;
struct InventoryItemType;

struct ItemParameterData {
  // Both values rounded to `digits` fractional digits, halves to even.
  ItemParameterData(ParameterType type, double value, std::optional<double> prevValue,
                    int32_t digits);

  ParameterType Type = ParameterType::Level;
  double Value = 0;
  std::optional<double> PrevValue;
};

class CraftingItemsComparison {
 public:
  using ValueOf = std::function<std::optional<double>(const InventoryItemType&)>;
  using Condition = std::function<bool(double)>;

  // `previous` may be none: the rows then carry no previous value.
  CraftingItemsComparison(std::shared_ptr<const InventoryItemType> selected,
                          std::shared_ptr<const InventoryItemType> previous);

  CraftingItemsComparison& WithLevel();
  CraftingItemsComparison& WithAttack();
  CraftingItemsComparison& WithWallsAttack(bool separateAttacksEnabled);
  CraftingItemsComparison& WithSneakAttack(bool separateAttacksEnabled);
  CraftingItemsComparison& WithDefence();
  CraftingItemsComparison& WithDurability();
  CraftingItemsComparison& WithAttackSpeed();
  CraftingItemsComparison& WithWeaponVisibility();

  // Appends the row of `type` when the condition (none: always) holds for the selected value.
  CraftingItemsComparison& Compare(ParameterType type, const ValueOf& value,
                                   const Condition& condition, int32_t digits);
  // The same over the item types' equipment battle parameters; a type without them gives none.
  CraftingItemsComparison& Compare(ParameterType type,
                                   double (*battle)(const BattleTypeParameters&),
                                   const Condition& condition, int32_t digits);

  const std::vector<ItemParameterData>& Items() const noexcept { return _items; }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  std::vector<ItemParameterData> _items;
  std::shared_ptr<const InventoryItemType> _selected;
  std::shared_ptr<const InventoryItemType> _previous;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class ItemParameterViewModel : public core::RootSimpleViewModel,
                               public core::ISettableViewModel<ItemParameterData> {
 public:
  // The title key of each row type; Energy has none.
  static std::optional<std::string_view> IdToName(ParameterType type) noexcept;

  core::StringProperty Label;
  core::StringProperty Value;
  core::StringProperty PrevValue;
  core::BoolProperty HasComparison;
  core::BoolProperty IsEqual;
  core::Property<std::optional<int32_t>> Level;
  core::Property<std::optional<int32_t>> PrevLevel;

  VIEW_MODEL(ItemParameterViewModel, core::RootSimpleViewModel, VM_FIELD(Label), VM_FIELD(Value),
             VM_FIELD(PrevValue), VM_FIELD(HasComparison), VM_FIELD(IsEqual), VM_FIELD(Level),
             VM_FIELD(PrevLevel))

  void Set(const ItemParameterData& data) override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
