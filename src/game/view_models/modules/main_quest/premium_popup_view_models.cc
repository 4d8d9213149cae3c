/*
 * Drives three premium popups from the gameplay model: a refresh rereads the model under the guard
 * it is handed, and the commands work from the navigation the popup was opened with. Two of the
 * popups close themselves when the premium they watch appears or disappears, and both keep a flag
 * so that Close is asked once per enabling. Buying works out the price and the purchase context
 * while a model guard is held and starts the store purchase after the guard is released.
 */
#include "game/view_models/modules/main_quest/premium_popup_view_models.h"

#include <optional>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "game/view_models/modules/main_quest/premium_offers.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& PremiumPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PremiumPopups");
  return log;
}

void SubscribeBank(GameplayRefreshableViewModelSubscriber& subscriber,
                   const IGameplayModelReadonly& model) {
  // Without a user there is no bank storage to listen to, so nothing is enabled here.
  if (!model.HasUser()) return;
  if (const auto* bank = model.User().BankStorage()) subscriber.Enable(bank->OnChanged);
}

// The store's price of a purchase of `offer`; none without a price id or a store price.
std::optional<ClientPrice> PremiumStorePrice(const IGameplayModelReadonly& model,
                                             const IStaticDataService& statics,
                                             const PaymentService& payments, OfferTypeId offer) {
  const auto id = PremiumPriceId(model, statics, offer);
  return id ? payments.Price(*id) : std::nullopt;
}

}  // namespace

void PremiumProgramPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  // Cleared on every enabling; left set from an earlier showing, it would make Refresh return
  // early and the popup would no longer close itself.
  _closeAsked = false;
  // Only the ultra card is a trigger card: its purchase carries the trigger's reason and its
  // effects popup offers the purchase.
  UltraPremium->Set(OfferTypeId::Ultra30D, true);
  StandardPremium->Set(OfferTypeId::Premium30D, false);
}

void PremiumProgramPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                             core::GuardRef<IGameplayModelReadonly> guard) {
  SubscribeBank(subscriber, *guard.Model());
}

void PremiumProgramPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (_closeAsked || !IsOfferActive(*guard.Model(), OfferTypeId::Ultra30D)) return;
  // Set before Close, so a refresh that arrives while the popup is closing does not ask a second
  // time.
  _closeAsked = true;
  Close();
}

void PremiumEffectsPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto& navigation = Navigation();
  if (!navigation) return;
  // The offer whose effects are listed and the offer being bought are separate values: a card
  // passes StandardOfferOf its offer for the list, and its own offer for the purchase only when it
  // is a trigger card.
  core::CollectionSetterExtensions::Set(Effects,
                                        PremiumEffectsOf(*_static, navigation->EffectsOfferId));
  // Follows the presence of an offer alone; an offer without a store price still sets it, with an
  // empty price text.
  CanBuy.Set(navigation->PurchasedOfferId.has_value());
  const auto price =
      navigation->PurchasedOfferId
          ? PremiumStorePrice(*guard.Model(), *_static, *_payments, *navigation->PurchasedOfferId)
          : std::nullopt;
  Price.Set(price ? price->PriceString() : std::string());
}

void PremiumEffectsPopupViewModel::Buy() {
  const auto& navigation = Navigation();
  std::optional<ClientPrice> price;
  ClientCustomData context;
  if (navigation && navigation->PurchasedOfferId) {
    const OfferTypeId offer = *navigation->PurchasedOfferId;
    const auto guard = _guards->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    // The price is looked up again at the press instead of being taken from the displayed text, so
    // it matches the model as it is now.
    price = PremiumStorePrice(model, *_static, *_payments, offer);
    const auto held = HeldPremium(model);
    // An upgrade context names the premium being replaced, so it needs a held premium as well as
    // an upgrade to the offer; otherwise the purchase is described as a plain offer.
    if (held && PremiumUpgradeTo(model, *_static, offer)) {
      context = ClientCustomData::Upgrade(PurchaseReason::TriggerShown(), held->TypeId, offer);
    } else {
      context = ClientCustomData::Offer(PurchaseReason::TriggerShown(), offer, BankTab::Best);
    }
  }
  // Reached without a price in three cases: no navigation, no offer in it, or no store price for
  // the offer.
  if (!price) {
    PremiumPopupLog().Error("Invalid price.");
    return;
  }
  StorePurchase::Start(*price, context, navigation);
}

void PremiumUpgradePopupViewModel::OnEnabled() {
  Base::OnEnabled();
  _closeAsked = false;
}

void PremiumUpgradePopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                             core::GuardRef<IGameplayModelReadonly> guard) {
  SubscribeBank(subscriber, *guard.Model());
}

void PremiumUpgradePopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto& navigation = Navigation();
  std::optional<base::DateTime> until;
  bool held = false;
  if (navigation && guard.Model()->HasUser()) {
    if (const auto* bank = guard.Model()->User().BankStorage()) {
      for (const auto& offer : bank->PurchasedOffers()) {
        // Null entries are skipped, and the first purchased offer of the navigation's type
        // decides.
        if (!offer || offer->TypeId != navigation->Current) continue;
        held = true;
        until = offer->Until;
        break;
      }
    }
  }
  // The countdown needs both the premium and its end. No navigation, no user, no bank storage, or
  // a premium without an end all lead to the closing below.
  if (held && until) {
    TimeLeft->Start(until, core::DateFormatSize::Two, std::nullopt);
    return;
  }
  TimeLeft->Stop();
  if (_closeAsked) return;
  _closeAsked = true;
  Close();
}

void PremiumUpgradePopupViewModel::Upgrade() {
  const auto& navigation = Navigation();
  // The handler runs before the flag is looked at, so the upgrade starts even when a close was
  // already asked; without a handler the press only closes the popup.
  if (navigation && navigation->UpgradeHandler) navigation->UpgradeHandler();
  if (_closeAsked) return;
  _closeAsked = true;
  Close();
}

}  // namespace game
