// The store's purchases in the assembled client on the development host, against the stand-in's
// billing server: the minibank's pack and an offer's store price, each refused once by the
// billing server first (nothing credited on either side, one error popup), then bought and
// credited once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/minibank_popup_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/views/modules/bank/minibank_popup.h"
#include "support/bank_store_roads_fixture.h"

namespace game::test {
namespace {

using BankStoreRoadsE2eTest = BankStoreRoadsFixture;

// The minibank for a price 50 crystals above the balance: its first pack refused, the minibank
// still asks for 50; bought, the credit covers the price and the minibank closes itself.
TEST_F(BankStoreRoadsE2eTest, TheMinibanksPackIsBoughtAndTheMinibankClosesOnTheCredit) {
  const double balance = Crystals();
  const auto minibank = Opened<MinibankPopup, MinibankPopupViewModel>(
      std::make_shared<MinibankPopupNavigation>(
          Resources::OfCrystals(balance + 50),
          PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader)),
      "MinibankPopup");
  ASSERT_NE(minibank.second, nullptr);
  MinibankPopupViewModel& popup = *minibank.second;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return popup.UserGoldMoneyNeeded.Value() == 50 &&
           !popup.First->Price.Value().value_or("").empty();
  })) << popup.UserGoldMoneyNeeded.Value();
  const auto shown = [&] {
    return std::string(minibank.first->ActiveSelf() ? "open" : "closed") + ", needs " +
           std::to_string(popup.UserGoldMoneyNeeded.Value());
  };
  RefusedOnceThenBought(shown, [&] { popup.First->Purchase(); });
  EXPECT_TRUE(run.RunFramesUntil([&] { return !minibank.first->ActiveSelf(); }))
      << "the minibank closes itself: " << shown();
  EXPECT_TRUE(minibank.second == nullptr || minibank.second->Navigation()->IsClosed());
}

// An offer sold for a store price, bought from its popup. The popup closes once the billing
// server has opened the transaction, before its verdict: refused, nothing reaches either side;
// bought from the popup opened again, the offer's goods reach the storage once.
TEST_F(BankStoreRoadsE2eTest, AStoreOfferIsBoughtFromItsPopup) {
  const auto storePrice = [](const OfferPrice& price) { return !price.Resources; };
  std::shared_ptr<platform::engine::GameObject> popup;
  const auto buy = [&] {
    const auto opened = OpenOffer(storePrice);
    ASSERT_NE(opened.offer, nullptr);
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return !opened.offer->Prices.At(0)->Price.Value().value_or("").empty(); }));
    popup = opened.object;
    opened.offer->Prices.At(0)->Purchase();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !popup->ActiveSelf(); }))
        << "the popup closes once the transaction is open";
  };
  const std::string before = Holdings();
  RefusedOnceThenBought([&] { return Holdings(); }, buy);
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_NE(Holdings(), before);
  ExpectAgreement("the full update");
}

}  // namespace
}  // namespace game::test
