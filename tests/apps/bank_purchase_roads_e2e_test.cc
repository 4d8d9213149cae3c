// The bank's purchases in the assembled client signed in to the stand-in, pressed as the player
// would: the bank opened at three tabs, each opening logged once with its reason; a crystal
// offer bought from its popup's price button (the confirmation answered Yes), refused once by
// the stand-in first (the popup stays over the offer, nothing spent on either side, one error
// popup), then bought (the popup closes, the goods wait in the storage).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/detailed_offer_view_model.h"
#include "game/view_models/modules/bank/minibank_popup_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/bank/offer_popup_navigation.h"
#include "game/view_models/modules/bank/offer_popup_view_model.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/minibank_popup.h"
#include "game/views/modules/bank/offer_popup.h"
#include "json/json_main.h"
#include "support/bank_roads_fixture.h"
#include "support/loopback_billing_server.h"

namespace game::test {
namespace {

// An offer the player holds whose first price `fits`, opened in the popup of its reward type
// from the bank's Best tab.
struct BankPurchaseRoadsOffer {
  OfferTypeId type{};
  std::shared_ptr<platform::engine::GameObject> object;
  DetailedOfferViewModel* offer = nullptr;
};

class BankPurchaseRoadsE2eTest : public BankRoadsFixture {
 protected:
  BankPurchaseRoadsOffer OpenOffer(const std::function<bool(const OfferPrice&)>& fits) {
    BankPurchaseRoadsOffer opened;
    std::optional<OfferRewardType> rewardType;
    run.RunFramesUntil([&] {
      auto guard = core::App::Get<core::IGuardService<IGameplayModelReadonly>>()->TryRead();
      if (!guard.Acquired()) return false;
      const SpOffersWrapper* offers = guard.Model()->User().Offers();
      const UserOffersData* data = offers ? offers->Data() : nullptr;
      if (!data || !data->Offers) return true;
      const auto statics = core::PullRequired<IStaticDataService>();
      for (const auto& offer : *data->Offers) {
        const auto type = offer && offer->IsValid() ? offer->Type(*statics) : nullptr;
        const auto price = type ? type->Price(1) : nullptr;
        if (!price || !fits(*price)) continue;
        if (OpenOfferPopup(type->RewardType, core::AsRef(offer, guard), BankTab::Best,
                           PurchaseReason::BankClicked(BankButtonClickFrom::Location))) {
          opened.type = offer->TypeId;
          rewardType = type->RewardType;
        }
        break;
      }
      return true;
    });
    if (!rewardType) {
      ADD_FAILURE() << "no such offer";
      return opened;
    }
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
      default:
        take.operator()<SingleGachaOfferPopup, SingleGachaOfferPopupNavigation>(
            "SingleGachaOfferPopup");
        break;
    }
    EXPECT_NE(opened.offer, nullptr) << "the offer's popup shows";
    EXPECT_TRUE(opened.offer &&
                run.RunFramesUntil([&] { return opened.offer->Prices.Count() > 0; }));
    return opened;
  }

  // The account's balance and what the storage holds, as the model has them.
  std::string Holdings() {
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
      return open.Buttons == (DialogButton::Yes | DialogButton::No);
    });
    ASSERT_NE(alert, nullptr) << "the confirmation opens";
    alert->Click(DialogButton::Yes);
    alert->Close();
  }
};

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

// The store's purchases on the development host against the stand-in's billing server: refused
// while the world is no development server (the server's 403), then bought and credited once.
class BankStoreRoadsE2eTest : public BankPurchaseRoadsE2eTest {
 protected:
  static constexpr const char* kProcess = "/billing/editor/process";

  void SetUp() override {
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    BankPurchaseRoadsE2eTest::SetUp();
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
