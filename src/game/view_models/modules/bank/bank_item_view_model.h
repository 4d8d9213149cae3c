#pragma once

// The row of one bank good and its count, shared by the bank storage, the offers and the reward
// popups. Filled from a SettableData record through the collection setters.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct BankItemViewModelSettableData {
  std::optional<int32_t> Id;  // bank storage entry id; set only for stored entries
  game::BankItemTypeId BankItemTypeId{};
  int32_t Count = 0;
  bool IsPrimary = false;                // the row belongs to the primary part of a prize
  bool IsLearnt = false;                 // a blueprint the player has just learnt from this claim
  std::optional<double> DurabilityCoef;  // durability share of a stored equipment item

  bool operator==(const BankItemViewModelSettableData&) const = default;
};

class BankItemViewModel : public core::RootSimpleViewModel,
                          public core::ISettableViewModel<BankItemViewModelSettableData> {
 public:
  using SettableData = BankItemViewModelSettableData;

  // The name of a good given two or more times: {0} the name, {1} the count.
  static constexpr const char* CountNameKey = "l10n:reward-popup/reward-item/count#label";

  core::IntProperty ItemDataTypeId;
  // The inventory item type shown; 0 when the good is not an inventory item.
  std::shared_ptr<InventoryItemViewModel> IconIndex = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Name;
  core::StringProperty ShortDescription;
  core::IntProperty Count;
  core::BoolProperty IsPrimary;
  core::BoolProperty IsLearned;
  core::BoolProperty ShowDurability;

  VIEW_MODEL(BankItemViewModel, core::RootSimpleViewModel, VM_FIELD(ItemDataTypeId),
             VM_FIELD(IconIndex), VM_FIELD(Name), VM_FIELD(ShortDescription), VM_FIELD(Count),
             VM_FIELD(IsPrimary), VM_FIELD(IsLearned), VM_FIELD(ShowDurability))

  void Set(const SettableData& data) override;

  // The storage entry id and the good of the last Set.
  const std::optional<int32_t>& EntryId() const noexcept { return _id; }
  game::BankItemTypeId TypeId() const noexcept { return _typeId; }

 private:
  std::optional<int32_t> _id;
  game::BankItemTypeId _typeId{};
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
