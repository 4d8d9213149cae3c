/*
 * Finds an offer in the player's model by its price, opens its popup and hands back the popup's
 * offer view model for a test to act on. OpenOffer reads the model under a guard, then looks the
 * window up by name once the guard is released. Confirm answers the alert that a purchase raises,
 * and Holdings gives a text to compare before and after it.
 */
#pragma once

// The bank roads' fixture with the offer popups: an offer of the player's opened in the popup of
// its reward type, the balance and storage as the model holds them, and the purchase's
// confirmation answered Yes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/detailed_offer_view_model.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/bank/offer_popup_view_model.h"
#include "game/views/modules/bank/offer_popup.h"
#include "platform/engine/game_object.h"
#include "support/bank_roads_fixture.h"

namespace game::test {

// An offer the player holds whose first price `fits`, opened in the popup of its reward type
// from the bank's Best tab.
struct BankOfferRoadsPopup {
  OfferTypeId type{};
  std::shared_ptr<platform::engine::GameObject> object;
  // Borrowed from the popup's view model, so it must not be used once that has let the offer go.
  // Null when the popup was not found.
  DetailedOfferViewModel* offer = nullptr;
};

class BankOfferRoadsFixture : public BankRoadsFixture {
 protected:
  // Takes the first valid offer whose price passes `fits`. On failure the test is marked failed
  // but goes on, so a caller must check `offer` before using it.
  BankOfferRoadsPopup OpenOffer(const std::function<bool(const OfferPrice&)>& fits) {
    BankOfferRoadsPopup opened;
    std::optional<OfferRewardType> rewardType;
    run.RunFramesUntil([&] {
      auto guard = core::App::Get<core::IGuardService<IGameplayModelReadonly>>()->TryRead();
      // The model could not be read this frame, so the scan is tried again on the next one.
      if (!guard.Acquired()) return false;
      const SpOffersWrapper* offers = guard.Model()->User().Offers();
      const UserOffersData* data = offers ? offers->Data() : nullptr;
      // No offers at all ends the wait at once; the empty `rewardType` then reports the failure
      // below.
      if (!data || !data->Offers) return true;
      const auto statics = core::PullRequired<IStaticDataService>();
      for (const auto& offer : *data->Offers) {
        const auto type = offer && offer->IsValid() ? offer->Type(*statics) : nullptr;
        const auto price = type ? type->Price(1) : nullptr;
        // An offer that is null, invalid, without a type or without a price is passed over before
        // `fits` is called, so `fits` never sees a missing price.
        if (!price || !fits(*price)) continue;
        if (OpenOfferPopup(type->RewardType, core::AsRef(offer, guard), BankTab::Best,
                           PurchaseReason::BankClicked(BankButtonClickFrom::Location))) {
          // Copied out while the guard is held, because the offer belongs to the guarded model.
          // `rewardType` is set only when the popup was opened, so it doubles as the sign of
          // success.
          opened.type = offer->TypeId;
          rewardType = type->RewardType;
        }
        // Only the first fitting offer is tried, even if its popup did not open.
        break;
      }
      return true;
    });
    if (!rewardType) {
      // ADD_FAILURE rather than a fatal assertion, which cannot be used in a function that returns
      // a value.
      ADD_FAILURE() << "no such offer";
      return opened;
    }
    // The window and navigation types appear in no parameter, so they cannot be deduced and the
    // calls below name them through `operator()`. The view model's type depends on both, which is
    // why each reward type needs its own call.
    const auto take = [&]<class TWindow, class TNavigation>(const char* name) {
      opened.object = SignedInWindowsFixture::Shown(name);
      auto* popup = opened.object
                        ? ViewModelOf<TWindow, OfferPopupViewModel<TNavigation>>(*opened.object)
                        : nullptr;
      if (popup) opened.offer = popup->Offer.get();
    };
    switch (*rewardType) {
      case OfferRewardType::Guaranteed:
        take.operator()<GuaranteedOfferPopup, GuaranteedOfferPopupNavigation>(
            "GuaranteedOfferPopup");
        break;
      case OfferRewardType::Gacha:
        take.operator()<GachaOfferPopup, GachaOfferPopupNavigation>("GachaOfferPopup");
        break;
      case OfferRewardType::Progressive:
        take.operator()<RetentionOfferPopup, RetentionOfferPopupNavigation>("RetentionOfferPopup");
        break;
      // Every reward type not listed above is looked for in this popup.
      default:
        take.operator()<SingleGachaOfferPopup, SingleGachaOfferPopupNavigation>(
            "SingleGachaOfferPopup");
        break;
    }
    EXPECT_NE(opened.offer, nullptr) << "the offer's popup shows";
    // The null check comes first, so a missing popup fails here without being dereferenced.
    // Waiting for the prices lets a caller press one as soon as this returns.
    EXPECT_TRUE(opened.offer &&
                run.RunFramesUntil([&] { return opened.offer->Prices.Count() > 0; }));
    return opened;
  }

  // The account's balance and what the storage holds, as the model has them.
  std::string Holdings() {
    // For example, 50 crystals, 1000 soft currency, two storage items and one purchased offer give
    // "50 crystals, 1000 soft, 2 goods, 1 offers". The last two are counts of entries. The text
    // suits the `shown` argument of RefusedOnceThenDone, which compares such strings.
    std::string held;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const Resources balance = user.Account()->Resources();
      held = std::to_string(balance.Crystals) + " crystals, " +
             std::to_string(balance.SoftCurrency) + " soft, " +
             std::to_string(user.BankStorage()->Items().size()) + " goods, " +
             std::to_string(user.BankStorage()->PurchasedOffers().size()) + " offers";
    });
    return held;
  }

  // Presses Yes on the purchase's confirmation once it opens.
  void Confirm() {
    const auto alert = run.OpenAlert([](const AlertPopupNavigation& open) {
      // The buttons must be exactly Yes and No, so an alert with any other set is not answered by
      // mistake.
      return open.Buttons == (DialogButton::Yes | DialogButton::No);
    });
    // A fatal failure leaves only Confirm; the calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_NE(alert, nullptr) << "the confirmation opens";
    alert->Click(DialogButton::Yes);
    alert->Close();
  }
};

}  // namespace game::test
