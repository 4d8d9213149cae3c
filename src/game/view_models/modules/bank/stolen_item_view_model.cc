/*
 * Shows a stolen item with its redeem price and runs the redeeming of a chosen one. A
 * StolenItemViewModel passes itself to its select handler on a click. RedeemItemViewModel::Set
 * takes an item id, reads the entry and the player's balance, and keeps the unit price, the total
 * and that balance in fields. ChangedFromView recomputes the total from them as the quantity
 * changes, and OnRedeemClick sends the command or, when the balance falls short, opens an alert
 * leading to the bank.
 */
#include "game/view_models/modules/bank/stolen_item_view_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& HospitalLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HospitalViewModel");
  return log;
}

// The player's soft currency, truncated toward zero.
int32_t SoftCurrencyOf(const IGameplayModelReadonly& model) {
  const ISpAccountWrapperReadonly* account = model.HasUser() ? model.User().Account() : nullptr;
  if (account == nullptr) return 0;
  const double value = std::trunc(account->Resources().SoftCurrency);
  // Clamped while still a double, because converting a value outside the int32_t range is
  // undefined behaviour.
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::string LocalizedOf(core::ILocalization& localization,
                        const std::shared_ptr<LocalizedText>& text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

void StolenItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const StolenItemData& data) {
  _selectHandler = data.SelectHandler;
  // Without an entry only the handler changes; the row keeps what it showed.
  if (!data.ItemInfo) return;
  const StolenItemInfo& entry = *data.ItemInfo;
  _id = entry.Id;
  const auto type = AsType(entry.TypeId, *_staticData);
  int32_t price = 0;
  if (type) {
    TooltipDescription.Set(
        DescriptionTooltipData(std::optional<int32_t>(static_cast<int32_t>(entry.TypeId)),
                               LocalizedOf(*_localization, type->Name), false,
                               {LocalizedOf(*_localization, type->Description)}));
    price = type->SoftCurrencyPrice(entry.DurabilityCoefficient);
  } else {
    HospitalLog().WarnFormat("Unknown item type {0} in the hospital",
                             static_cast<int32_t>(entry.TypeId));
    // Replaces the tooltip of the item shown before; the price stays 0 for an unknown type.
    TooltipDescription.Set(DescriptionTooltipData());
  }
  IsEnoughTokens.Set(SoftCurrencyOf(*guard.Model()) >= price);
  ItemTypeId->Set(static_cast<int32_t>(entry.TypeId));
  Count.Set(entry.Count);
  RedeemPrice.Set(price);
  // A missing coefficient is shown as 0.0, while the price above was computed from the optional
  // itself.
  Durability->Set(std::optional<double>(entry.DurabilityCoefficient.value_or(0.0)));
}

void StolenItemViewModel::OnClick() {
  // The handler is held weakly: once it is gone, a click does nothing.
  const auto handler = _selectHandler.lock();
  if (!handler) return;
  handler->SelectStolenItem(WeakFrom(this).lock());
}

bool RedeemItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard, int32_t itemId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.HasUser() ? model.User().Raids() : nullptr;
  const auto entry = raids != nullptr ? raids->StolenItems().One(itemId) : nullptr;
  // Both failure returns come before the first field is written, so a false result leaves the
  // previous item in place.
  if (!entry) return false;
  const auto type = AsType(entry->TypeId, *_staticData);
  if (!type) return false;
  _itemId = itemId;
  _pricePerUnit = type->SoftCurrencyPrice(entry->DurabilityCoefficient);
  _softCurrency = SoftCurrencyOf(model);
  const int32_t affordable = _pricePerUnit > 0 ? _softCurrency / _pricePerUnit : 0;
  // Starts at the most units the player can pay for. With 250 currency, a unit price of 100 and 5
  // units, affordable is 2 and the total 200; with 50 currency the quantity is still 1, so the
  // total of 100 exceeds the balance and a click leads to the shortage alert.
  const int32_t quantity = affordable >= 1 ? std::min(affordable, entry->Count) : 1;
  _totalPrice = _pricePerUnit * quantity;
  MaxRedeemedQuantity.Set(entry->Count);
  Name.Set(LocalizedOf(*_localization, type->Name));
  SliderRedeemedQuantity.Set(quantity);
  SelectedRedeemQuantity.Set(quantity);
  RedeemPrice.Set(Price(_totalPrice));
  IsEnoughRecyclingTokens.Set(_softCurrency >= _totalPrice);
  return true;
}

// The upper bound is kept at 1 or more because std::clamp requires its low bound not to exceed the
// high one.
void RedeemItemViewModel::ChangedFromView(int32_t /*oldValue*/, int32_t newValue) {
  // The count sent is the slider's: it never leaves the entry's units.
  const int32_t quantity = std::clamp(newValue, 1, std::max(1, MaxRedeemedQuantity.Value()));
  if (quantity != newValue) SliderRedeemedQuantity.Set(quantity);
  SelectedRedeemQuantity.Set(quantity);
  // Multiplied in 64 bits: 50000 units at 50000 give 2500000000, which does not fit int32_t and is
  // capped at 2147483647.
  const int64_t total = static_cast<int64_t>(quantity) * _pricePerUnit;
  _totalPrice = static_cast<int32_t>(std::min<int64_t>(total, 2147483647));
  IsEnoughRecyclingTokens.Set(_softCurrency >= _totalPrice);
  RedeemPrice.Set(Price(_totalPrice));
}

std::string RedeemItemViewModel::Price(int32_t amount) {
  if (amount < RoundAt) return base::Format("{0}", amount);
  return _localization->FormatNumber(amount, 1, core::FormatRanges::Thousand);
}

void RedeemItemViewModel::OnRedeemClick() {
  if (!IsEnoughRecyclingTokens.Value()) {
    ShowShortage();
    return;
  }
  if (_redeeming) return;
  auto cmd = std::make_shared<RedeemStolenItemCmd>(_itemId, SliderRedeemedQuantity.Value());
  // Captures the services and not the view model, so the notification is still queued after the
  // view model has gone.
  cmd->IfOk([notifications = _gameNotifications.Get(), localization = _localization.Get()] {
       notifications->Enqueue(
           std::make_shared<TopGameNotification>(localization->Localize(ItemRedeemedToStorageKey)));
     })
      .IfFinished([weak = WeakFrom(this)] {
        if (auto self = weak.lock()) self->_redeeming = false;
      });
  _redeeming = true;
  cmd->Execute();
}

void RedeemItemViewModel::ShowShortage() {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(NotEnoughSoftCurrencyTitle);
  // The difference is positive, as ShowShortage runs only when the total exceeds the balance read
  // in Set: 200 against 150 reports 50 missing.
  alert->Description = _localization->Localize(NotEnoughSoftCurrencyDescription,
                                               {base::MakeFormatArg(_totalPrice - _softCurrency)});
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  alert->When(DialogButton::Yes, [] {
    auto bank = std::make_shared<BankFormNavigation>();
    bank->OpenAtSoftCurrencyOffers().With(PurchaseReason::NotEnoughForRedeem());
    bank->Open();
  });
  alert->Open();
}

}  // namespace game
