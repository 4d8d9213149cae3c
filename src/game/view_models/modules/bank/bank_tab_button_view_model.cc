/*
 * Feeds one tab button from two sources: the record given to Set, which fixes the tab, name and
 * callback, and the gameplay model, from which Refresh derives the badge and the discount mark.
 * The stored tab picks the branch in both Subscribe and Refresh, so the two must stay in step: a
 * wrapper that Refresh reads needs its change event enabled in Subscribe. A click only hands the
 * button to the callback and leaves the selected flag alone.
 */
#include "game/view_models/modules/bank/bank_tab_button_view_model.h"

#include <algorithm>
#include <memory>

#include "base/format.h"
#include "game/models/common/enum_member_name.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/bank/bank_tab_extensions.h"

namespace game {
namespace {

// Purchased offers the storage's badge leaves out: the premium statuses shown elsewhere.
bool IsStatusOffer(OfferTypeId type) {
  return type == OfferTypeId::Premium7D || type == OfferTypeId::Premium30D ||
         type == OfferTypeId::Ultra30D;
}

}  // namespace

void BankTabButtonViewModel::Set(const BankTabButtonData& data) {
  _tab = data.Tab;
  _onClick = data.OnClick;
  _subTabs = data.SubTabs;
  TabIndex.Set(static_cast<int32_t>(data.Tab));
  // The enum member's name in lower case fills {0}, so Best asks for
  // "l10n:bank-form/tab-button?tab=best#label". Renaming a member therefore changes the key that
  // is looked up.
  TabName.Set(_localization->Localize(base::Format(TabNameKey, LowerCase(EnumMemberName(_tab)))));
  if (data.Select) Select();
}

void BankTabButtonViewModel::Select() {
  // A copy: the callback may refill the strip.
  const auto onClick = _onClick;
  // shared_from_this needs the button to be owned by a shared_ptr already, so neither Select nor a
  // Set that selects may run from a constructor.
  if (onClick) onClick(std::static_pointer_cast<BankTabButtonViewModel>(shared_from_this()));
}

void BankTabButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const auto& user = model.User();
  if (BankTabExtensions::IsOfferTab(_tab)) {
    if (const SpOffersWrapper* offers = user.Offers()) subscriber.Enable(offers->OnChanged);
  } else if (BankTabExtensions::IsStorageTab(_tab) || BankTabExtensions::IsHospitalTab(_tab)) {
    if (const SpBankStorageWrapper* bank = user.BankStorage()) subscriber.Enable(bank->OnChanged);
    if (const SpRaidsWrapperReadonly* raids = user.Raids()) {
      subscriber.Enable(raids->StolenItems().OnChanged);
    }
  }
}

void BankTabButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Both values start cleared and are published on every path, so losing the user resets the badge
  // and the mark.
  int32_t count = 0;
  bool discount = false;
  if (model.HasUser()) {
    const auto& user = model.User();
    if (BankTabExtensions::IsOfferTab(_tab)) {
      // The tab test comes first, so the walk over the offers runs for the one marked tab alone.
      discount = _tab == ShowOnlyTabDiscount && HasDiscounts(model);
    } else if (BankTabExtensions::IsStorageTab(_tab)) {
      if (const SpBankStorageWrapper* bank = user.BankStorage()) {
        const auto offers = bank->PurchasedOffers();
        // Null entries and status offers are skipped. Five purchased offers with two statuses
        // among them, three items and one chest give 3 + 3 + 1 = 7.
        count = static_cast<int32_t>(std::count_if(offers.begin(), offers.end(), [](const auto& o) {
          return o && !IsStatusOffer(o->TypeId);
        }));
        count += static_cast<int32_t>(bank->Items().size() + bank->RewardChests().size());
      }
    } else if (BankTabExtensions::IsHospitalTab(_tab)) {
      if (const SpRaidsWrapperReadonly* raids = user.Raids()) {
        count = static_cast<int32_t>(raids->StolenItems().All().size());
      }
    }
  }
  ItemCount.Set(count);
  HasDiscountOffers.Set(discount);
}

// Needs a model that has a user; Refresh checks this before calling. Only the sub-tabs from the
// record are searched, so an empty list gives false.
bool BankTabButtonViewModel::HasDiscounts(const IGameplayModelReadonly& model) const {
  const SpOffersWrapper* offers = model.User().Offers();
  if (offers == nullptr) return false;
  for (const BankSubTab subTab : _subTabs) {
    for (const auto& offer : offers->GetTabActiveOffers(_tab, subTab)) {
      // An offer whose static type is missing has no price options to mark.
      const auto type = offer ? offer->Type(*_staticData) : nullptr;
      if (!type || !type->PriceInfos) continue;
      for (const auto& info : *type->PriceInfos) {
        // Tests that a discount is present, not how large it is: the field is an optional, so a
        // stored 0 would still mark the tab.
        if (info && info->DiscountPercents) return true;
      }
    }
  }
  return false;
}

}  // namespace game
