// The store's purchases in the assembled client on the development host, against the stand-in's
// billing server: the minibank's pack and an offer's store price, each refused once by the
// billing server first (nothing credited on either side, one error popup), then bought and
// credited once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/modules/bank/minibank_popup_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/views/modules/bank/minibank_popup.h"
#include "support/bank_offer_roads_fixture.h"
#include "support/loopback_billing_server.h"

namespace game::test {
namespace {

// The store's purchases on the development host against the stand-in's billing server: refused
// while the world is no development server (the server's 403), then bought and credited once.
class BankStoreRoadsE2eTest : public BankOfferRoadsFixture {
 protected:
  static constexpr const char* kProcess = "/billing/editor/process";

  void SetUp() override {
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    BankOfferRoadsFixture::SetUp();
  }

  double Crystals() {
    double crystals = -1;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { crystals = user.Account()->Resources().Crystals; });
    return crystals;
  }
  double KeptCrystals() {
    const auto kept = run.StandInPlayer();
    return kept ? kept->Account.Resources.Crystals : -1;
  }
  bool StoreIdle() {
    return run.RunFramesUntil([] { return !core::PullRequired<PaymentService>()->IsBusy(); });
  }

  // `buy` refused by the billing server: nothing credited on either side, `shown` as it was and
  // one error shown; then bought: the billing server credits it once and the credit reaches the
  // client by its polls.
  void RefusedOnceThenBought(const std::function<std::string()>& shown,
                             const std::function<void()>& buy) {
    const std::string before = shown();
    const double crystals = Crystals();
    ASSERT_EQ(KeptCrystals(), crystals);
    const size_t answers = billing.Answers(kProcess).size();
    const int32_t reportedBefore = reported;
    ASSERT_TRUE(ErrorPopups().empty());

    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = false; });
    buy();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return billing.Answers(kProcess).size() == answers + 1; }));
    EXPECT_EQ(billing.Answers(kProcess).back().status, 403);
    ASSERT_TRUE(StoreIdle());
    EXPECT_TRUE(run.RunFramesUntil([&] { return !ErrorPopups().empty(); })) << "no error shown";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(KeptCrystals(), crystals);
    EXPECT_EQ(shown(), before);
    for (const auto& error : ErrorPopups()) error->Close();
    ASSERT_TRUE(run.RunFramesUntil([&] { return ErrorPopups().empty(); }));

    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    buy();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return billing.Answers(kProcess).size() == answers + 2; }));
    const auto answer = billing.Answers(kProcess).back();
    ASSERT_EQ(answer.status, 200) << answer.body;
    ASSERT_TRUE(StoreIdle());
    EXPECT_GT(KeptCrystals(), crystals);
    ASSERT_TRUE(TicksUntil([&] { return Crystals() == KeptCrystals(); }))
        << "the credit reaches the client: " << Crystals() << " of " << KeptCrystals();
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_TRUE(ErrorPopups().empty());
  }

  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
};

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
