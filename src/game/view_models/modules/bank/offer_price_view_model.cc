/*
 * Turns one price option into button properties plus a remembered price, and later spends that
 * remembered price. Set must run before Purchase: it stores the offer's context and lets ShowPrice
 * fill at most one of _currentPrice and _currentResourcesPrice, and Purchase picks its road by
 * which of them is held. The resources road goes through alerts and a command that can outlive the
 * button, so their callbacks hold it weakly. _buying spans the command from sending to finish and
 * blocks a second one meanwhile.
 */
#include "game/view_models/modules/bank/offer_price_view_model.h"

#include <utility>

#include "base/format.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& OfferPriceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("OfferPriceViewModel");
  return log;
}

// A usable option has a price with a store id or resources, and carries the old price and the
// discount together or not at all. An old price with no percent is refused, and so is a percent
// with no old price.
bool IsValid(const OfferPriceInfo* info) {
  if (!info || !info->Price) return false;
  if (!info->Price->PriceId && !info->Price->Resources) return false;
  return (info->OldPrice == nullptr) == !info->DiscountPercents.has_value();
}

bool IsAbove0(double value) { return value > 0; }

}  // namespace

void OfferPriceViewModel::Set(const SettableData& data) {
  if (!IsValid(data.PriceInfo.get())) {
    OfferPriceLog().Error("Invalid offer price info.");
    return;
  }
  // Past the check, info.Price can be dereferenced without a further test.
  const OfferPriceInfo& info = *data.PriceInfo;
  _offerTypeId = data.OfferTypeId;
  _tab = data.Tab;
  _reason = data.Reason;
  _offerNavigation = data.OfferNavigation;

  PurchaseCount.Set(info.PurchaseCount);
  const Resources* resources = info.Price->Resources.get();
  IsResourcesPrice.Set(resources != nullptr);
  // None stays for an option without resources, so a reused button does not keep the currency of
  // its last option.
  ResourceTypeId resource = ResourceTypeId::None;
  if (resources) {
    resource =
        IsAbove0(resources->SoftCurrency) ? ResourceTypeId::SoftCurrency : ResourceTypeId::Crystals;
  }
  ResourceId.Set(static_cast<int32_t>(resource));
  ShowPrice(*info.Price);
  if (info.OldPrice && info.DiscountPercents) {
    OldPrice.Set(PriceText(*info.OldPrice));
    DiscountPercents.Set(*info.DiscountPercents);
  } else {
    // Clears what an earlier discounted option left on a reused button.
    OldPrice.Set(std::nullopt);
    DiscountPercents.Set(0);
  }
}

// A store id takes precedence: when the store has no price for it, the text is empty and the
// resources are not tried. For resources, the first amount above zero is shown, so 0 crystals and
// 2000 soft currency gives the soft-currency amount.
std::string OfferPriceViewModel::PriceText(const OfferPrice& price) const {
  if (price.PriceId) {
    const auto store = _payments->Price(*price.PriceId);
    return store ? store->PriceString() : std::string();
  }
  if (const Resources* resources = price.Resources.get()) {
    if (IsAbove0(resources->Crystals)) return base::Format("{0}", resources->Crystals);
    if (IsAbove0(resources->SoftCurrency)) return base::Format("{0}", resources->SoftCurrency);
  }
  return std::string();
}

void OfferPriceViewModel::ShowPrice(const OfferPrice& price) {
  // A price without text is not bought: a button reused for another option never buys the
  // product it showed before.
  _currentPrice.reset();
  _currentResourcesPrice.reset();
  // The same precedence as in PriceText. An id the store has no price for leaves both remembered
  // prices empty, and Purchase then only logs.
  if (price.PriceId) {
    if (auto store = _payments->Price(*price.PriceId)) _currentPrice = std::move(store);
  } else if (const Resources* resources = price.Resources.get();
             resources && (IsAbove0(resources->Crystals) || IsAbove0(resources->SoftCurrency))) {
    _currentResourcesPrice = *resources;
  }
  Price.Set(PriceText(price));
}

void OfferPriceViewModel::Purchase() {
  if (_currentPrice) {
    StorePurchase();
  } else if (_currentResourcesPrice) {
    ResourcePurchase();
  } else {
    OfferPriceLog().Error("Invalid price.");
  }
}

void OfferPriceViewModel::StorePurchase() {
  // The game:: prefix is needed because the method of the same name hides the class here. Purchase
  // has already checked that _currentPrice is held.
  game::StorePurchase::Start(*_currentPrice, ClientCustomData::Offer(_reason, _offerTypeId, _tab),
                             _offerNavigation);
}

void OfferPriceViewModel::ResourcePurchase() {
  if (_buying) return;
  // Starts as the full price and becomes what is missing once the balance is taken off. A price of
  // 500 crystals against 320 leaves 180, which opens the shortage alert; against 500 it leaves 0
  // and the confirmation follows.
  Resources shortage = *_currentResourcesPrice;
  {
    // The inner block releases the guard before an alert is opened. A missing account counts as an
    // empty balance.
    const auto guard = _models->ReadOrUseCurrent();
    const auto* account = guard.Model()->User().Account();
    shortage.Subtract(account ? account->Resources() : Resources{});
  }
  if (IsAbove0(shortage.Crystals) || IsAbove0(shortage.SoftCurrency)) {
    ShowShortage(shortage);
    return;
  }
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(ConfirmPurchaseTitle);
  alert->Description = _localization->Localize(ConfirmPurchaseDescription);
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  // The alert can outlast the button, so the callback holds it weakly and a late Yes does nothing
  // once the button is gone.
  alert->When(DialogButton::Yes, [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->BuyResources();
  });
  alert->Open();
}

void OfferPriceViewModel::BuyResources() {
  // Checked again because the flag is not set while the confirmation is open, so a purchase may
  // have started since ResourcePurchase looked.
  if (_buying) return;
  auto cmd =
      std::make_shared<BuyResourceOfferCmd>(_offerTypeId, PurchaseCount.Value(), _tab, _reason);
  // The payment service is captured by itself, so the success is still announced when the button
  // no longer exists.
  cmd->IfOk([weak = WeakFrom(this), payments = _payments.Get()] {
       if (auto self = weak.lock()) self->CloseOfferPopup();
       payments->NotifyPurchaseSuccessful();
     })
      .IfFinished([weak = WeakFrom(this)] {
        if (auto self = weak.lock()) self->_buying = false;
      });
  // Set before Execute, so a command that finishes inside the call still ends with the flag
  // cleared.
  _buying = true;
  cmd->Execute();
}

void OfferPriceViewModel::ShowShortage(const Resources& shortage) {
  // One currency is named per alert. When both are short, soft currency is chosen for the texts,
  // the amount and the bank section.
  const bool soft = IsAbove0(shortage.SoftCurrency);
  const double missing = soft ? shortage.SoftCurrency : shortage.Crystals;
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title =
      _localization->Localize(soft ? NotEnoughSoftCurrencyTitle : NotEnoughCrystalsTitle);
  alert->Description = _localization->Localize(
      soft ? NotEnoughSoftCurrencyDescription : NotEnoughCrystalsDescription,
      {base::MakeFormatArg(missing)});
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  alert->When(DialogButton::Yes, [weak = WeakFrom(this), soft] {
    auto self = weak.lock();
    if (!self) return;
    // The popup and the current form are closed before the bank opens in their place. The purchase
    // reason carries this offer's id to the bank.
    self->CloseOfferPopup();
    if (self->_forms->Current()) core::CloseCurrent(*self->_forms);
    auto bank = std::make_shared<BankFormNavigation>();
    if (soft) {
      bank->OpenAtSoftCurrencyOffers();
    } else {
      bank->OpenAtCrystalOffers();
    }
    bank->With(PurchaseReason::NotEnoughOffer(self->_offerTypeId));
    bank->Open();
  });
  alert->Open();
}

void OfferPriceViewModel::CloseOfferPopup() const {
  // A button outside a popup has no navigation, and a popup that is already closed is left alone.
  if (_offerNavigation && _offerNavigation->IsOpened()) _offerNavigation->Close();
}

}  // namespace game
