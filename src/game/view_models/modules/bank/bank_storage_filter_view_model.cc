/*
 * Decides what the bank storage lists under the chosen filter button. Reset fills the four button
 * rows, and each row's Set makes the filter of its type. Selecting a row calls back into
 * OnSelectionChanged, which moves the selection and then tells the bar's owner. Questions to the
 * bar go to the selected row, which passes them to its filter.
 */
#include "game/view_models/modules/bank/bank_storage_filter_view_model.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/common/enum_member_name.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {
namespace {

const IBankStorageFilter::ItemPredicate& AlwaysKept() {
  static const IBankStorageFilter::ItemPredicate always = [](const auto&) { return true; };
  return always;
}

const IBankStorageFilter::ItemPredicate& NeverKept() {
  static const IBankStorageFilter::ItemPredicate never = [](const auto&) { return false; };
  return never;
}

}  // namespace

// GetSortingType expects a storage entry, so a temporary one carries just the type id. Weapon and
// Armor both count as equipment; a good the static data lacks is Other and therefore appears under
// Items.
bool AllItemsFilter::IsEquipment(const BankItemViewModel::SettableData& data) const {
  BankItem item;
  item.TypeId = data.BankItemTypeId;
  return BankItemSettableDataExtensions::GetSortingType(item, *StaticData) !=
         BankItemSettableDataExtensions::BankItemSortingType::Other;
}

IBankStorageFilter::ItemPredicate AllItemsFilter::GetBankItemDataFilter() const {
  return AlwaysKept();
}

IBankStorageFilter::ItemPredicate PurchasedOffersFilter::GetBankItemDataFilter() const {
  return NeverKept();
}

// The predicate captures this filter by raw pointer, so it must not be used after the filter is
// destroyed, which happens when the owning row's Set replaces _filter.
IBankStorageFilter::ItemPredicate EquipmentFilter::GetBankItemDataFilter() const {
  return [this](const BankItemViewModel::SettableData& data) { return IsEquipment(data); };
}

IBankStorageFilter::ItemPredicate ItemsFilter::GetBankItemDataFilter() const {
  return [this](const BankItemViewModel::SettableData& data) { return !IsEquipment(data); };
}

void BankStorageFilterTypeViewModel::Set(const BankStorageFilterTypeData& data) {
  // Stored first because Select, called on the next line for a default button, reads it.
  _onSelected = data.OnSelected;
  if (data.SelectByDefault) Select();
  FilterIndex.Set(static_cast<int32_t>(data.FilterType));
  FilterName.Set(_localization->Localize(
      base::Format(FilterNameKey, LowerCase(EnumMemberName(data.FilterType)))));
  _filter = CreateFilter(data.FilterType);
}

std::unique_ptr<IBankStorageFilter> BankStorageFilterTypeViewModel::CreateFilter(
    BankStorageFilterType filterType) {
  switch (filterType) {
    case BankStorageFilterType::All:
      return std::make_unique<AllItemsFilter>();
    case BankStorageFilterType::PurchasedOffers:
      return std::make_unique<PurchasedOffersFilter>();
    case BankStorageFilterType::Equipment:
      return std::make_unique<EquipmentFilter>();
    case BankStorageFilterType::Items:
      return std::make_unique<ItemsFilter>();
  }
  throw base::ArgumentOutOfRangeException("filterType");
}

void BankStorageFilterTypeViewModel::Select() {
  // Calling through a copy keeps the handler alive even if the call leads back to a Set that
  // replaces _onSelected.
  const auto onSelected = _onSelected;
  if (onSelected)
    onSelected(std::static_pointer_cast<BankStorageFilterTypeViewModel>(shared_from_this()));
}

// A row that has not been Set yet has no filter and keeps no good.
IBankStorageFilter::ItemPredicate BankStorageFilterTypeViewModel::GetBankItemDataFilter() const {
  return _filter ? _filter->GetBankItemDataFilter() : NeverKept();
}

void BankStorageFilterViewModel::Reset() {
  std::vector<BankStorageFilterTypeData> buttons;
  for (const auto type : {BankStorageFilterType::All, BankStorageFilterType::PurchasedOffers,
                          BankStorageFilterType::Equipment, BankStorageFilterType::Items}) {
    // The bar owns the buttons and the buttons own this callback, so a strong pointer to the bar
    // would form a cycle and keep both alive.
    buttons.push_back(
        {type, type == DefaultFilterType, [weak = WeakFrom(this)](const auto& filter) {
           if (auto self = weak.lock()) self->OnSelectionChanged(filter);
         }});
  }
  core::CollectionSetterExtensions::Set(FilterTypes, buttons);
}

void BankStorageFilterViewModel::OnSelectionChanged(
    const std::shared_ptr<ISelectableBankStorageFilter>& filter) {
  if (!filter) return;
  // Going from All (0) to Items (3) clears All first. Choosing the selected button again skips the
  // clearing, yet the change callback still runs.
  if (_selected && _selected->Id() != filter->Id()) _selected->SetSelected(false);
  _selected = filter;
  filter->SetSelected(true);
  const auto onChanged = _onChanged;
  if (onChanged) onChanged();
}

bool BankStorageFilterViewModel::ShowPurchasedOffers() const {
  // The selection is held through an interface unrelated to IBankStorageFilter, so this casts
  // across the row object that implements both. A null selection casts to null, so one check
  // covers that case too.
  const auto* filter = dynamic_cast<const IBankStorageFilter*>(_selected.get());
  return filter != nullptr && filter->ShowPurchasedOffers();
}

bool BankStorageFilterViewModel::ShowRewardChest() const {
  const auto* filter = dynamic_cast<const IBankStorageFilter*>(_selected.get());
  return filter != nullptr && filter->ShowRewardChest();
}

IBankStorageFilter::ItemPredicate BankStorageFilterViewModel::GetBankItemDataFilter() const {
  const auto* filter = dynamic_cast<const IBankStorageFilter*>(_selected.get());
  return filter != nullptr ? filter->GetBankItemDataFilter() : NeverKept();
}

}  // namespace game
