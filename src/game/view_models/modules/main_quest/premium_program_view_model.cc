/*
 * Fills a premium card from the one offer id given to Set: the effects come from the static data,
 * the held and upgrade state from the player's model, the price from the payment service. Set only
 * stores the offer and marks the card dirty, so what is shown is worked out in the next Refresh. A
 * buy press either purchases at once or opens the upgrade popup, whose handler comes back to the
 * same Purchase. Purchase reads the model and the price anew, because time may have passed since
 * the card was drawn or the popup opened.
 */
#include "game/view_models/modules/main_quest/premium_program_view_model.h"

#include <algorithm>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "game/view_models/modules/main_quest/navigation/premium_popup_navigations.h"
#include "game/view_models/modules/main_quest/premium_offers.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& PremiumCardLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PremiumProgramViewModel");
  return log;
}

// These effects are listed on the card itself; the others only count towards its "more" text.
bool IsMainEffect(EffectTypeId id) {
  return id == EffectTypeId::ExperienceIncrease || id == EffectTypeId::RepairIncrease ||
         id == EffectTypeId::VisibilityReduce;
}

// Whether the card's offer may be bought beside the premiums held.
bool Available(const IGameplayModelReadonly& model, OfferTypeId offer) {
  // The 7-day and 30-day premiums exclude each other and are both excluded by the ultra one, while
  // the ultra offer falls to the default and stays available over either. Whether the offer itself
  // is already active is not looked at here; Refresh adds that check.
  switch (offer) {
    case OfferTypeId::Premium30D:
      return !IsOfferActive(model, OfferTypeId::Ultra30D) &&
             !IsOfferActive(model, OfferTypeId::Premium7D);
    case OfferTypeId::Premium7D:
      return !IsOfferActive(model, OfferTypeId::Ultra30D) &&
             !IsOfferActive(model, OfferTypeId::Premium30D);
    default:
      return true;
  }
}

}  // namespace

std::vector<StatusPrize::Effect> PremiumEffectsOf(const IStaticDataService& statics,
                                                  OfferTypeId offer) {
  std::vector<StatusPrize::Effect> effects;
  const auto data = statics.Data();
  const auto type = data && data->Offers ? data->Offers->One(offer) : nullptr;
  // A gap at any level of the static data, from the offer down to its effect list, ends in the
  // same warning and an empty list, so callers need no null checks of their own.
  if (!type || !type->RewardInfo || !type->RewardInfo->Status ||
      !type->RewardInfo->Status->Effects) {
    PremiumCardLog().Warn("Premium offer " + ToString(offer) +
                          " has no status reward in the static data.");
    return effects;
  }
  for (const auto& effect : *type->RewardInfo->Status->Effects) {
    // Null entries are dropped, so the counts shown on the card are of real effects only.
    if (effect) effects.push_back(*effect);
  }
  return effects;
}

void PremiumProgramTabViewModel::OnEnabled() {
  core::RootSimpleViewModel::OnEnabled();
  // None of the tab's cards is a trigger, so their effects popups open without an offer to buy.
  WeeklyStandardPremium->Set(OfferTypeId::Premium7D, false);
  MonthlyStandardPremium->Set(OfferTypeId::Premium30D, false);
  UltraPremium->Set(OfferTypeId::Ultra30D, false);
}

void PremiumProgramViewModel::Set(OfferTypeId offerId, bool isTrigger) {
  _offerId = offerId;
  _isTrigger = isTrigger;
  // Without this the card would go on showing its former offer until something else refreshed it.
  MarkAsDirty();
}

void PremiumProgramViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  // A change of the bank storage can alter which premiums are held, and with them the card's
  // active, buyable and upgrade states.
  if (const auto* bank = model.User().BankStorage()) subscriber.Enable(bank->OnChanged);
}

void PremiumProgramViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The effects are those of the offer StandardOfferOf gives, while the state, price and upgrade
  // below use the card's own offer.
  const std::vector<StatusPrize::Effect> effects =
      PremiumEffectsOf(*_static, StandardOfferOf(_offerId));
  std::vector<StatusPrize::Effect> main;
  std::copy_if(effects.begin(), effects.end(), std::back_inserter(main),
               [](const StatusPrize::Effect& effect) { return IsMainEffect(effect.TypeId); });
  Active.Set(IsOfferActive(model, _offerId));
  // Reads the Active value set on the line above, so the two must stay in this order.
  CanBeBought.Set(!Active.Value() && Available(model, _offerId));
  if (CanBeBought.Value()) {
    CountdownToAvailability->Stop();
  } else {
    // Not buyable covers both a card whose own offer is active and one blocked by another premium;
    // in either case the time shown is that of the held premium.
    const auto held = HeldPremium(model);
    CountdownToAvailability->Start(held ? held->Until : std::nullopt, core::DateFormatSize::Two,
                                   std::nullopt);
  }
  // With 8 effects of which 3 are main ones, this text gets 5 and the next one 8. The subtraction
  // cannot go below zero, since the main effects are copied out of the full list.
  MoreEffectsDescription.Set(_localization->LocalizeFormat(
      SeeMoreEffectsKey, static_cast<int32_t>(effects.size() - main.size())));
  AllEffectsDescription.Set(
      _localization->LocalizeFormat(SeeAllEffectsKey, static_cast<int32_t>(effects.size())));
  core::CollectionSetterExtensions::Set(MainEffects, main);
  const auto priceId = PremiumPriceId(model, *_static, _offerId);
  const auto price = priceId ? _payments->Price(*priceId) : std::nullopt;
  Price.Set(price ? price->PriceString() : std::string());
  // Set apart from CanBeBought: a null result means that the model and static data give no upgrade
  // to this offer.
  CanUpgrade.Set(PremiumUpgradeTo(model, *_static, _offerId) != nullptr);
}

void PremiumProgramViewModel::ShowAllEffects() {
  // Only a trigger card hands its offer over for purchase; otherwise the popup just lists the
  // effects.
  std::make_shared<PremiumEffectsPopupNavigation>(
      StandardOfferOf(_offerId), _isTrigger ? std::optional<OfferTypeId>(_offerId) : std::nullopt)
      ->Open();
}

void PremiumProgramViewModel::BuyClicked() {
  bool upgradeFirst = false;
  {
    // The guard lives only in this block, so it is released before Purchase takes its own or the
    // popup opens.
    const auto guard = _guards->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto held = HeldPremium(model);
    // Only the step from the 30-day premium to the ultra one goes through the popup. An upgrade
    // from the 7-day premium goes straight to Purchase, which still describes it as an upgrade.
    upgradeFirst = held && held->TypeId == OfferTypeId::Premium30D &&
                   _offerId == OfferTypeId::Ultra30D &&
                   PremiumUpgradeTo(model, *_static, _offerId) != nullptr;
  }
  if (!upgradeFirst) {
    Purchase();
    return;
  }
  // The popup's handler may run after the card is destroyed, so it holds the card weakly; locking
  // it keeps the card alive for the length of the purchase.
  const std::weak_ptr<PremiumProgramViewModel> weak = WeakFrom(this);
  std::make_shared<PremiumUpgradePopupNavigation>(OfferTypeId::Premium30D, OfferTypeId::Ultra30D,
                                                  [weak] {
                                                    if (const auto self = weak.lock()) {
                                                      self->Purchase();
                                                    } else {
                                                      PremiumCardLog().Warn(
                                                          "The premium card of the upgrade is "
                                                          "gone; nothing is bought.");
                                                    }
                                                  })
      ->Open();
}

void PremiumProgramViewModel::Purchase() {
  std::optional<ClientPrice> price;
  ClientCustomData context;
  {
    const auto guard = _guards->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto priceId = PremiumPriceId(model, *_static, _offerId);
    price = priceId ? _payments->Price(*priceId) : std::nullopt;
    // A card that is not a trigger buys with a default reason.
    const PurchaseReason reason = _isTrigger ? PurchaseReason::TriggerShown() : PurchaseReason{};
    const auto held = HeldPremium(model);
    // Both conditions are needed: the held premium supplies the type the upgrade starts from, and
    // PremiumUpgradeTo tells whether there is one to this offer.
    if (held && PremiumUpgradeTo(model, *_static, _offerId)) {
      context = ClientCustomData::Upgrade(reason, held->TypeId, _offerId);
    } else {
      context = ClientCustomData::Offer(reason, _offerId, BankTab::Best);
    }
  }
  // Checked once the guard is gone, like the start of the purchase, so neither logging nor the
  // store runs under the model guard.
  if (!price) {
    PremiumCardLog().Error("Invalid price.");
    return;
  }
  StorePurchase::Start(*price, context);
}

}  // namespace game
