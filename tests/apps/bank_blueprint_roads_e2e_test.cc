// The blueprint offer in the assembled client on the development host: the starter pack bought
// through the store, whose credit's update brings the triggered blueprint offer and its popup;
// the popup's store price refused once by the billing server first (nothing credited on either
// side, one error popup), then bought and credited once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/view_models/modules/bank/blueprint_trigger_view_model.h"
#include "game/view_models/modules/bank/navigation/blueprint_trigger_popup_navigation.h"
#include "game/views/modules/bank/blueprint_offer_popup.h"
#include "support/bank_store_roads_fixture.h"

namespace game::test {
namespace {

// The offers of the stand-in's shop: the starter pack sold in the store, and the blueprint offer
// its first purchase triggers.
constexpr auto kBankBlueprintStarterPack = static_cast<OfferTypeId>(0);
constexpr auto kBankBlueprintTriggered = static_cast<OfferTypeId>(38);

using BankBlueprintRoadsE2eTest = BankStoreRoadsFixture;

TEST_F(BankBlueprintRoadsE2eTest, TheStarterPacksCreditBringsTheBlueprintOfferWhichIsBought) {
  const auto starter = OpenOffer([](const OfferPrice& price) { return !price.Resources; });
  ASSERT_NE(starter.offer, nullptr);
  ASSERT_EQ(starter.type, kBankBlueprintStarterPack);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return !starter.offer->Prices.At(0)->Price.Value().value_or("").empty(); }));
  const size_t answers = billing.Answers(kProcess).size();
  starter.offer->Prices.At(0)->Purchase();
  ASSERT_TRUE(run.RunFramesUntil([&] { return billing.Answers(kProcess).size() == answers + 1; }));
  ASSERT_EQ(billing.Answers(kProcess).back().status, 200);
  ASSERT_TRUE(StoreIdle());
  ASSERT_TRUE(PopupShows("BlueprintOfferPopup"))
      << "the credit's update brings the blueprint offer's popup";

  // The popup closes once the transaction is open; the second purchase opens it again, as the
  // bank's card of the offer does.
  const auto buy = [&] {
    auto object = run.assembly->Host().FindObject("BlueprintOfferPopup");
    if (!object || !object->ActiveSelf()) {
      std::make_shared<BlueprintTriggerPopupNavigation>(kBankBlueprintTriggered)->Open();
      object = SignedInWindowsFixture::Shown("BlueprintOfferPopup");
    }
    ASSERT_NE(object, nullptr);
    auto* popup = ViewModelOf<BlueprintOfferPopup, BlueprintTriggerViewModel>(*object);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(run.RunFramesUntil([&] {
      return popup->Items.Count() == 1 && !popup->Price.Value().value_or("").empty();
    })) << "the offer's row of three blueprints and its store price: "
        << popup->Items.Count();
    popup->Buy();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !object->ActiveSelf(); }));
  };
  const std::string before = Holdings();
  RefusedOnceThenBought([&] { return Holdings(); }, buy);
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_NE(Holdings(), before);
  ExpectAgreement("the full update");
}

}  // namespace
}  // namespace game::test
