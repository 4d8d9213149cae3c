/*
 * Runs StorePurchase, the store alert and the crystal pack view model against a fake billing
 * network and checks what is sent, which notices show and how the input block and the popup end. A
 * test loads a store price, starts a purchase and drains the event queue, after which the recorded
 * start request can be read. It then answers or drops that request and drains again, and that
 * second drain brings the unblock and, on success, the popup's close. The blocker's calls and the
 * notices pile up over a test, so later checks list the earlier entries too.
 */
#include "game/view_models/modules/bank/store_purchase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/guid.h"
#include "game/models/payments/billing_dtos.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/default_payment_view_model.h"
#include "game/view_models/modules/bank/navigation/store_not_initialized.h"
#include "json/json_main.h"
#include "support/payments_fixture.h"
#include "support/recording_restart_service.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using PurchaseStartNetwork = test::BillingFakeCmd<StartPaymentRequestDto, StartPaymentResponseDto>;

// A popup that a purchase closes on success.
class ClosablePopup final : public core::INavigation {
 public:
  bool IsOpened() const override { return opened; }
  bool IsClosed() const override { return !opened; }
  // Counts a call even when the popup is already closed, so a second close by the purchase shows
  // as 2 instead of passing unseen.
  void Close() override {
    opened = false;
    ++closes;
  }
  bool opened = true;
  int closes = 0;
};

class StorePurchaseTest : public test::WithPopupServices<test::PaymentsFixture> {
 protected:
  static ClientPrice PackPrice() {
    ClientPrice price;
    price.Id = 1;
    price.IapProductSku = "crystals_1";
    price.Amount = 1.99;
    price.Currency = "USD";
    return price;
  }

  // The list is built anew on each call and holds the test's starts in order, so a test reads it
  // again after a further purchase instead of keeping an old copy.
  std::vector<std::shared_ptr<PurchaseStartNetwork>> Starts() const {
    return Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
  }
  static StartPaymentResponseDto StartReply() {
    StartPaymentResponseDto reply;
    reply.BillingTransactionId = base::Guid::TryParse("0f8fad5b-d9cb-469f-a165-70867728950e");
    return reply;
  }

  std::shared_ptr<ClosablePopup> popup = std::make_shared<ClosablePopup>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();

 private:
  // Must stay declared below restarts: members are initialised in declaration order, and the slot
  // is built from that pointer.
  Slot<IRestartService> _restartSlot{restarts};
};

TEST_F(StorePurchaseTest, ABusyStoreShowsTheBusyNoticeAndStartsNothing) {
  LoadOneStorePrice();
  // The price is loaded, so the refusal comes from this flag and not from a missing price.
  plugin->canMakePurchases = false;
  EXPECT_FALSE(StorePurchase::Start(PackPrice(), ClientCustomData{}, popup));
  EXPECT_THAT(Notices(), ElementsAre("busy"));
  EXPECT_THAT(Starts(), IsEmpty());
  EXPECT_THAT(blocker->Calls(), IsEmpty());
  // A refused start leaves the popup alone; the close belongs to a purchase that succeeds.
  EXPECT_TRUE(popup->opened);
}

TEST_F(StorePurchaseTest, ASuccessfulStartBlocksTheInputUntilItEndsAndClosesThePopup) {
  LoadOneStorePrice();
  // Data with an offer and a tab differs from an empty ClientCustomData, so the JSON comparison
  // below shows that the caller's own data reaches the request.
  const auto data =
      ClientCustomData::Offer(PurchaseReason{}, static_cast<OfferTypeId>(12), BankTab::Best);
  ASSERT_TRUE(StorePurchase::Start(PackPrice(), data, popup));
  // Start has returned true, but the request is looked for only after the queue has run.
  events->Drain();
  ASSERT_THAT(Starts(), SizeIs(1));
  EXPECT_THAT(Starts()[0]->input->Value.CustomData, ::testing::Optional(json::ToJsonStr(data)));
  EXPECT_THAT(Notices(), ElementsAre("started"));
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi"));
  // The request is still unanswered here, so the input is blocked and the popup has to wait.
  EXPECT_TRUE(popup->opened);

  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(*Starts()[0], StartReply());
  events->Drain();
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
  // Compares the count, not just the opened flag, so closing twice would fail as well.
  EXPECT_EQ(popup->closes, 1);
}

TEST_F(StorePurchaseTest, AFailedStartLiftsItsBlockAndLeavesThePopupOpen) {
  LoadOneStorePrice();
  ASSERT_TRUE(StorePurchase::Start(PackPrice(), ClientCustomData{}, popup));
  events->Drain();
  // Ends the request without a reply. The block has to be lifted on this path too, or the player's
  // input would stay locked after a failed start.
  Drop(*Starts()[0]);
  events->Drain();
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
  EXPECT_TRUE(popup->opened);
  EXPECT_THAT(NewReports(), SizeIs(1));
}

TEST_F(StorePurchaseTest, APopupClosedWhileThePurchaseRunsIsNotTouchedAtItsEnd) {
  LoadOneStorePrice();
  // A start that fails after the player closed its popup.
  auto closed = std::make_shared<ClosablePopup>();
  ASSERT_TRUE(StorePurchase::Start(PackPrice(), ClientCustomData{}, closed));
  events->Drain();
  // This is the one expected close. If the failing purchase closed the popup again, closes would
  // reach 2.
  closed->Close();
  Drop(*Starts()[0]);
  events->Drain();
  EXPECT_EQ(closed->closes, 1) << "only the player closed it";
  EXPECT_THAT(NewReports(), SizeIs(1));

  // A start that succeeds after its popup was closed and dropped.
  ASSERT_TRUE(StorePurchase::Start(PackPrice(), ClientCustomData{}, popup));
  events->Drain();
  popup->Close();
  // Gives up the fixture's own reference, so the reply arrives for a popup the test no longer
  // keeps alive.
  popup.reset();
  // Takes the last start, because the first entry is the one already dropped above.
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(*Starts().back(), StartReply());
  events->Drain();
  // Two runs give two full pairs: a block from the first run must not leak into the second.
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi", "BlockUi", "UnblockUi"));
}

TEST_F(StorePurchaseTest, TheStoreAlertShowsOnlyBeforeThePricesAndOffersReloginAndSupport) {
  // No price has been loaded yet, which is what makes the store count as not available.
  EXPECT_FALSE(StoreNotInitialized::IsStoreAvailable());
  EXPECT_TRUE(StoreNotInitialized::TryShowAlert());
  Drain();
  auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Current()->Navigation());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Title, std::nullopt);
  EXPECT_EQ(alert->Description, localization->Localize(StoreNotInitialized::LKey));
  EXPECT_EQ(static_cast<int>(alert->Buttons), 160);

  alert->Click(DialogButton::Relogin);
  ASSERT_THAT(restarts->Requests(), SizeIs(1));
  alert->Click(DialogButton::Support);
  Drain();
  ASSERT_TRUE(forms->Current());
  EXPECT_EQ(forms->Current()->Name(), "SupportForm");
  // Still the one request from Relogin: the Support button opens its form and must not ask for a
  // restart.
  EXPECT_THAT(restarts->Requests(), SizeIs(1));

  LoadOneStorePrice();
  EXPECT_TRUE(StoreNotInitialized::IsStoreAvailable());
  // Taken before the second try, so the alert and whatever else was shown earlier do not count as
  // new popups.
  const auto records = popups->Records().size();
  EXPECT_FALSE(StoreNotInitialized::TryShowAlert());
  Drain();
  EXPECT_EQ(popups->Records().size(), records);
}

// The crystal packs use the same road.
TEST_F(StorePurchaseTest, APackShowsItsStorePriceCrystalsAndBonusAndKeepsThemOnAFailedFill) {
  // Short templates make the filled-in number visible: a count of 550 gives "550 crystals" and a
  // bonus of 50 gives "+50".
  localization->texts[DefaultPaymentViewModel::CrystalCount] = "{0} crystals";
  localization->texts[DefaultPaymentViewModel::BonusCount] = "+{0}";
  LoadOneStorePrice();
  auto pack = std::make_shared<DefaultPaymentViewModel>();
  // The leading 2 comes back as the icon index, and 100 and 0 are the crystals and the bonus.
  pack->Set({2, DefaultPayment{1, 100, 0}, BankTab::Supplies, PurchaseReason{}});
  EXPECT_EQ(pack->Price.Value(), "1,99 €");
  EXPECT_EQ(pack->GoldMoneyCount.Value(), "100 crystals");
  EXPECT_EQ(pack->GoldMoneyBonus.Value(), std::nullopt) << "no bonus leaves it as it was";
  EXPECT_EQ(pack->IconIndex.Value(), 2);
  pack->Set({2, DefaultPayment{1, 550, 50}, BankTab::Supplies, PurchaseReason{}});
  EXPECT_EQ(pack->GoldMoneyBonus.Value(), "+50");

  pack->Set({3, DefaultPayment{7, 1200, 0}, std::nullopt, PurchaseReason{}});  // not sold
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  // Neither 1200 crystals nor icon 3 gets through: a fill without a valid price has to stop before
  // it writes any of these fields.
  EXPECT_EQ(pack->GoldMoneyCount.Value(), "550 crystals");
  EXPECT_EQ(pack->IconIndex.Value(), 2);
  pack->Purchase();  // the failed fill kept no price
  events->Drain();
  EXPECT_THAT(Starts(), IsEmpty());
}

TEST_F(StorePurchaseTest, APackIsBoughtWithItsTabAndReasonThroughTheStoreRoad) {
  LoadOneStorePrice();
  const auto reason = PurchaseReason::BankClicked(BankButtonClickFrom::Location);
  auto pack = std::make_shared<DefaultPaymentViewModel>();
  pack->Set({0, DefaultPayment{1, 100, 10}, std::nullopt, reason});  // from the minibank
  pack->Purchase();
  events->Drain();
  ASSERT_THAT(Starts(), SizeIs(1));
  // The pack was set without a tab, so the expected data carries the reason and an empty tab, not
  // a default one.
  EXPECT_EQ(Starts()[0]->input->Value.CustomData,
            json::ToJsonStr(ClientCustomData::DefaultPayment(reason, std::nullopt)));
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi"));

  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(*Starts()[0], StartReply());
  events->Drain();
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));

  // The reply ended the start request and its input block, but the store still counts as busy. The
  // second press therefore adds a notice and no second request.
  pack->Purchase();  // while the store's purchase runs
  events->Drain();
  EXPECT_THAT(Starts(), SizeIs(1));
  EXPECT_THAT(Notices(), ElementsAre("started", "busy"));
}

}  // namespace
}  // namespace game
