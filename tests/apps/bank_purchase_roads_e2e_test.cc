// The bank's purchases for crystals in the assembled client signed in to the stand-in, pressed
// as the player would: the bank opened at three tabs, each opening logged once with its reason;
// a crystal offer bought from its popup's price button (the confirmation answered Yes), refused
// once by the stand-in first (the popup stays over the offer, nothing spent on either side, one
// error popup), then bought (the popup closes, the goods wait in the storage).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/views/modules/bank/bank_form.h"
#include "json/json_main.h"
#include "support/bank_offer_roads_fixture.h"

namespace game::test {
namespace {

using BankPurchaseRoadsE2eTest = BankOfferRoadsFixture;

// Each opening sends one "LogOpenBank" at once, carrying its reason's button or shortfall; the
// form shows the asked tab and sub-tab.
TEST_F(BankPurchaseRoadsE2eTest, TheBankOpenedAtThreeTabsLogsEachOpeningOnce) {
  struct Opening {
    const char* what;
    BankTab tab;
    BankSubTab subTab;
    PurchaseReason reason;
  };
  const std::vector<Opening> openings = {
      {"best", BankTab::Best, BankSubTab::Bestsellers,
       PurchaseReason::BankClicked(BankButtonClickFrom::Location)},
      {"soft currency", BankTab::Supplies, BankSubTab::SoftCurrency,
       PurchaseReason::NotEnoughForRedeem()},
      {"storage", BankTab::Storage, BankSubTab::Bestsellers,
       PurchaseReason::BankClicked(BankButtonClickFrom::ServerNotification)},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    const size_t logged = run.game.Requests("LogOpenBank").size();
    auto navigation = std::make_shared<BankFormNavigation>(opening.tab, opening.subTab);
    navigation->With(opening.reason);
    const auto form = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
    ASSERT_NE(form.second, nullptr);
    EXPECT_TRUE(run.RunFramesUntil([&] {
      return form.second->TabIndex.Value() == static_cast<int32_t>(opening.tab) &&
             (opening.tab == BankTab::Storage ||
              form.second->SubTabIndex.Value() == static_cast<int32_t>(opening.subTab));
    })) << form.second->TabIndex.Value()
        << "/" << form.second->SubTabIndex.Value();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.game.Requests("LogOpenBank").size() > logged; }));
    // Frames more: a second log would have been sent by now.
    run.RunFramesUntil([] { return false; }, std::chrono::milliseconds(200));
    const auto requests = run.game.Requests("LogOpenBank");
    ASSERT_EQ(requests.size(), logged + 1);
    LogOpenBankIn expected;
    expected.BankClick = opening.reason.BankClick;
    expected.MissingResources = opening.reason.MissingResources;
    EXPECT_NE(requests.back().body.find(json::ToJsonStr(expected)), std::string::npos)
        << requests.back().body;
    CloseThrough(*form.second, *form.first);
  }
}

TEST_F(BankPurchaseRoadsE2eTest, ACrystalOfferIsBoughtFromItsPopup) {
  const auto opened = OpenOffer([](const OfferPrice& price) {
    return price.Resources && price.Resources->Crystals > 0 && price.Resources->SoftCurrency == 0;
  });
  ASSERT_NE(opened.offer, nullptr);
  const auto shown = [&] {
    return (opened.object->ActiveSelf() ? "popup open, " : "popup closed, ") + Holdings();
  };
  RefusedOnceThenDone(
      "Offers.BuyResourceOffer", shown, [&] { return opened.object->ActiveSelf(); },
      [&] {
        opened.offer->Prices.At(0)->Purchase();
        Confirm();
      },
      // The offer's purchases left come with the server's data.
      {"od.o[0].l"});
  EXPECT_TRUE(run.RunFramesUntil([&] { return !opened.object->ActiveSelf(); }))
      << "the popup closes on the purchase";
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the full update");
}

}  // namespace
}  // namespace game::test
