#pragma once

// The price button of one price option of an offer: a store price in the player's money, or an
// amount of crystals or soft currency, with the old price and the discount. Purchase buys the
// price last shown: a store price through the store purchase road, a resources price after the
// player's confirmation (or, when the account is short, an alert whose Yes leads to the bank at
// the missing currency's offers). Filled from a SettableData record by its offer row or popup.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/payments/payment_service.h"

namespace game {

// The currency of a price: none for a store price.
enum class ResourceTypeId : int32_t { None = 0, Crystals = 1, SoftCurrency = 2 };

struct OfferPriceViewModelSettableData {
  std::shared_ptr<core::INavigation> OfferNavigation;  // the popup showing the button, or none
  std::shared_ptr<OfferPriceInfo> PriceInfo;
  game::OfferTypeId OfferTypeId{};
  std::optional<BankTab> Tab;
  PurchaseReason Reason;
};

class OfferPriceViewModel : public core::RootSimpleViewModel,
                            public core::ISettableViewModel<OfferPriceViewModelSettableData> {
 public:
  using SettableData = OfferPriceViewModelSettableData;

  core::BoolProperty IsResourcesPrice;
  core::StringProperty Price;
  core::StringProperty OldPrice;  // none without a discount
  core::IntProperty DiscountPercents;
  core::IntProperty PurchaseCount;
  core::IntProperty ResourceId;  // a ResourceTypeId

  VIEW_MODEL(OfferPriceViewModel, core::RootSimpleViewModel, VM_FIELD(IsResourcesPrice),
             VM_FIELD(Price), VM_FIELD(OldPrice), VM_FIELD(DiscountPercents),
             VM_FIELD(PurchaseCount), VM_FIELD(ResourceId), VM_COMMAND(Purchase))

  // An invalid option logs "Invalid offer price info." and changes nothing.
  void Set(const SettableData& data) override;
  // Buys the price last shown; without one logs "Invalid price." and sends nothing.
  void Purchase();

  // The price text of `price`: the store's price text, or the crystals (else the soft-currency)
  // amount; "" when there is none.
  std::string PriceText(const OfferPrice& price) const;

 private:
  static constexpr const char* NotEnoughCrystalsTitle =
      "l10n:bank-form/alerts/not-enough-gold-money#title";
  static constexpr const char* NotEnoughCrystalsDescription =
      "l10n:bank-form/alerts/not-enough-gold-money#description";
  static constexpr const char* ConfirmPurchaseTitle =
      "l10n:bank-form/alerts/confirm-purchase#title";
  static constexpr const char* ConfirmPurchaseDescription =
      "l10n:bank-form/alerts/confirm-purchase#description";
  static constexpr const char* NotEnoughSoftCurrencyTitle =
      "l10n:bank-form/alerts/not-enough-soft-currency#title";
  static constexpr const char* NotEnoughSoftCurrencyDescription =
      "l10n:bank-form/alerts/not-enough-soft-currency#description";

  // Shows the price of the option and remembers it; a price without text forgets the last one.
  void ShowPrice(const OfferPrice& price);
  void StorePurchase();
  void ResourcePurchase();
  void ShowShortage(const Resources& shortage);
  void BuyResources();
  void CloseOfferPopup() const;

  std::optional<ClientPrice> _currentPrice;
  std::optional<Resources> _currentResourcesPrice;
  game::OfferTypeId _offerTypeId{};
  std::shared_ptr<core::INavigation> _offerNavigation;
  std::optional<BankTab> _tab;
  PurchaseReason _reason;
  bool _buying = false;  // a resource purchase sent and not finished

  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IFormService> _forms = core::PullRequired<core::IFormService>();
};

}  // namespace game
