#pragma once

// The hospital's rows and its redeem panel. A row shows one stolen entry (icon, durability,
// count, the price of one unit and whether the balance covers it) and hands its taps to the
// hospital; the panel shows the chosen entry with a slider over its units and buys the chosen
// number back for soft currency, or offers the bank's soft-currency offers when the balance falls
// short.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_durability_view_model.h"

namespace game {

class IStolenItem {
 public:
  virtual ~IStolenItem() = default;

  virtual int32_t Id() const = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
};

class IStolenItemSelectHandler {
 public:
  virtual ~IStolenItemSelectHandler() = default;

  virtual void SelectStolenItem(const std::shared_ptr<IStolenItem>& item) = 0;
};

struct StolenItemData;

class StolenItemViewModel final
    : public core::RootSimpleViewModel,
      public IStolenItem,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, StolenItemData> {
 public:
  using SettableData = StolenItemData;

  core::Property<DescriptionTooltipData> TooltipDescription;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  std::shared_ptr<ItemDurabilityViewModel> Durability = std::make_shared<ItemDurabilityViewModel>();
  core::BoolProperty IsSelected;
  core::BoolProperty IsEnoughTokens;
  core::IntProperty RedeemPrice;
  core::IntProperty Count;

  VIEW_MODEL(StolenItemViewModel, core::RootSimpleViewModel, VM_FIELD(TooltipDescription),
             VM_FIELD(ItemTypeId), VM_FIELD(Durability), VM_FIELD(IsSelected),
             VM_FIELD(IsEnoughTokens), VM_FIELD(RedeemPrice), VM_FIELD(Count), VM_COMMAND(OnClick))

  // Shows the entry; IsSelected is the hospital's. An entry whose type the static data lacks shows
  // its count and nothing else, priced 0, with one warning.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const StolenItemData& data) override;
  // Hands the row to its handler.
  void OnClick();

  int32_t Id() const override { return _id; }
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

 private:
  int32_t _id = 0;
  std::weak_ptr<IStolenItemSelectHandler> _selectHandler;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

// A hospital row's data (StolenItemViewModel::SettableData).
struct StolenItemData {
  std::shared_ptr<StolenItemInfo> ItemInfo;
  std::weak_ptr<IStolenItemSelectHandler> SelectHandler;
};

class RedeemItemViewModel final : public core::RootSimpleViewModel {
 public:
  static constexpr std::string_view NotEnoughSoftCurrencyTitle =
      "l10n:bank-form/alerts/not-enough-soft-currency#title";
  static constexpr std::string_view NotEnoughSoftCurrencyDescription =
      "l10n:bank-form/alerts/not-enough-soft-currency#description";
  static constexpr std::string_view ItemRedeemedToStorageKey =
      "l10n:notification/redeemed-item-at-storage#label";
  static constexpr int32_t RoundAt = 100000;

  core::IntProperty MaxRedeemedQuantity;
  core::IntProperty SelectedRedeemQuantity;
  // Written by the slider; kept within 1 and the entry's units.
  core::IntProperty SliderRedeemedQuantity{
      0, [this](const int32_t& oldValue, const int32_t& newValue) {
        ChangedFromView(oldValue, newValue);
      }};
  core::StringProperty Name;
  core::StringProperty RedeemPrice;
  core::BoolProperty IsEnoughRecyclingTokens;

  VIEW_MODEL(RedeemItemViewModel, core::RootSimpleViewModel, VM_FIELD(MaxRedeemedQuantity),
             VM_FIELD(SelectedRedeemQuantity), VM_FIELD(SliderRedeemedQuantity), VM_FIELD(Name),
             VM_FIELD(RedeemPrice), VM_FIELD(IsEnoughRecyclingTokens), VM_COMMAND(OnRedeemClick))

  // Fills the panel from the entry with the id under `guard`: as many units as the balance
  // covers, at least 1; false, changing nothing, for an id the list lacks or a type the static data
  // lacks (such an entry is not redeemed from the panel).
  bool Set(const core::GuardRef<IGameplayModelReadonly>& guard, int32_t itemId);
  // The slider moved.
  void ChangedFromView(int32_t oldValue, int32_t newValue);
  // Buys the chosen units back when the balance covers them, else offers the soft-currency
  // offers; nothing while a redeem runs.
  void OnRedeemClick();

  // The total as shown: plain digits below RoundAt, else the shortened thousands.
  std::string Price(int32_t amount);

 private:
  void ShowShortage();

  int32_t _itemId = 0;
  int32_t _pricePerUnit = 0;
  int32_t _totalPrice = 0;
  int32_t _softCurrency = 0;
  bool _redeeming = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IGameNotificationService> _gameNotifications =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
