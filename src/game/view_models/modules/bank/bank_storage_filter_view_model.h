#pragma once

// The filter bar of the bank storage: four buttons (all, purchased offers, equipment, items),
// one selected, each answering which lists and which bank goods the storage shows under it.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "json/contracts/enum_names.h"

namespace game {

enum class BankStorageFilterType : int32_t {
  All = 0,
  PurchasedOffers = 1,
  Equipment = 2,
  Items = 3
};
JSON_ENUM(BankStorageFilterType, All, PurchasedOffers, Equipment, Items);

class IBankStorageFilter {
 public:
  using ItemPredicate = std::function<bool(const BankItemViewModel::SettableData&)>;

  virtual ~IBankStorageFilter() = default;
  virtual bool ShowPurchasedOffers() const = 0;
  virtual bool ShowRewardChest() const = 0;
  virtual ItemPredicate GetBankItemDataFilter() const = 0;
};

class ISelectableBankStorageFilter {
 public:
  virtual ~ISelectableBankStorageFilter() = default;
  virtual int32_t Id() const = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
};

// Everything: both offer lists, the chests and every good.
class AllItemsFilter : public IBankStorageFilter {
 public:
  bool ShowPurchasedOffers() const override { return true; }
  bool ShowRewardChest() const override { return true; }
  ItemPredicate GetBankItemDataFilter() const override;

 protected:
  // Whether the good stands for an equipment item without a food part.
  bool IsEquipment(const BankItemViewModel::SettableData& data) const;

  core::Dep<IStaticDataService> StaticData = core::PullRequired<IStaticDataService>();
};

// The purchased offers only.
class PurchasedOffersFilter final : public AllItemsFilter {
 public:
  bool ShowRewardChest() const override { return false; }
  ItemPredicate GetBankItemDataFilter() const override;
};

// Equipment goods only.
class EquipmentFilter final : public AllItemsFilter {
 public:
  bool ShowPurchasedOffers() const override { return false; }
  bool ShowRewardChest() const override { return false; }
  ItemPredicate GetBankItemDataFilter() const override;
};

// The chests and every good the equipment filter leaves out.
class ItemsFilter final : public AllItemsFilter {
 public:
  bool ShowPurchasedOffers() const override { return false; }
  ItemPredicate GetBankItemDataFilter() const override;
};

struct BankStorageFilterTypeData;

class BankStorageFilterTypeViewModel final
    : public core::RootSimpleViewModel,
      public ISelectableBankStorageFilter,
      public IBankStorageFilter,
      public core::ISettableViewModel<BankStorageFilterTypeData> {
 public:
  using SettableData = BankStorageFilterTypeData;
  using SelectedHandler = std::function<void(const std::shared_ptr<ISelectableBankStorageFilter>&)>;

  static constexpr const char* FilterNameKey = "l10n:bank-form/filter-button?filter={0}#label";

  core::IntProperty FilterIndex;  // a BankStorageFilterType
  core::BoolProperty IsSelected;
  core::StringProperty FilterName;

  VIEW_MODEL(BankStorageFilterTypeViewModel, core::RootSimpleViewModel, VM_FIELD(FilterIndex),
             VM_FIELD(IsSelected), VM_FIELD(FilterName), VM_COMMAND(Select))

  int32_t Id() const override { return FilterIndex.Value(); }
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  // Keeps the callback (called at once for a default button), shows the type and makes its
  // filter.
  void Set(const BankStorageFilterTypeData& data) override;
  // The filter of a type; another value ArgumentOutOfRangeException naming "filterType".
  static std::unique_ptr<IBankStorageFilter> CreateFilter(BankStorageFilterType filterType);
  void Select();

  bool ShowPurchasedOffers() const override { return _filter && _filter->ShowPurchasedOffers(); }
  bool ShowRewardChest() const override { return _filter && _filter->ShowRewardChest(); }
  ItemPredicate GetBankItemDataFilter() const override;

 private:
  std::unique_ptr<IBankStorageFilter> _filter;
  SelectedHandler _onSelected;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

struct BankStorageFilterTypeData {
  BankStorageFilterType FilterType = BankStorageFilterType::All;
  bool SelectByDefault = false;
  BankStorageFilterTypeViewModel::SelectedHandler OnSelected;
};

class BankStorageFilterViewModel final : public core::SimpleViewModel {
 public:
  static constexpr BankStorageFilterType DefaultFilterType = BankStorageFilterType::All;

  core::Collection<BankStorageFilterTypeViewModel> FilterTypes;

  VIEW_MODEL(BankStorageFilterViewModel, core::SimpleViewModel, VM_FIELD(FilterTypes))

  // The four buttons again, All selected.
  void Reset();
  void SetSelectionChangedCallback(std::function<void()> callback) {
    _onChanged = std::move(callback);
  }
  void OnSelectionChanged(const std::shared_ptr<ISelectableBankStorageFilter>& filter);

  // The selected filter's answers; nothing selected shows nothing.
  bool ShowPurchasedOffers() const;
  bool ShowRewardChest() const;
  IBankStorageFilter::ItemPredicate GetBankItemDataFilter() const;

 private:
  std::shared_ptr<ISelectableBankStorageFilter> _selected;
  std::function<void()> _onChanged;
};

}  // namespace game
