// The premium tab of the main quest window in the assembled client signed in to the stand-in, its
// purchases made through the development host's store, which the stand-in's billing server
// credits: the 7-day premium bought from its card, its upgrade to the 30-day premium from that
// card, and the upgrade to the ultra premium through the ultra card's upgrade popup. Each purchase
// is refused once by a world that is no development server, crediting nothing and leaving the
// cards as they were; once bought, the credit reaches the client with its next long poll and the
// open tab's cards follow it. A premium bought on another device reaches the open tab the same
// way.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/purchase_credit.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/client_custom_data.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/main_quest/premium_popup_view_models.h"
#include "game/view_models/modules/main_quest/premium_program_view_model.h"
#include "game/views/modules/main_quest/main_quest_form.h"
#include "game/views/modules/main_quest/premium_program_view.h"
#include "game/views/modules/main_quest/premium_upgrade_popup.h"
#include "json/json_main.h"
#include "support/loopback_billing_server.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr const char* kPremiumScreensProcess = "/billing/editor/process";
// The store price of the 7-day premium.
constexpr int32_t kPremiumScreens7DPrice = 4;

// A card's marks: held, buyable, an upgrade of the held premium.
using CardMarks = std::array<bool, 3>;

class PremiumScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    SignedInWindowsFixture::SetUp();
  }

  // The quest window opened at its premium tab, every card priced by the store.
  PremiumProgramTabViewModel* OpenPremiumTab() {
    opened = Opened<MainQuestForm, MainQuestViewModel>(
        std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::PremiumForm), "MainQuestForm");
    if (!opened.second) return nullptr;
    PremiumProgramTabViewModel* tab = nullptr;
    const bool priced = run.RunFramesUntil([&] {
      const auto view = opened.first->GetComponentInChildren<PremiumProgramView>(true);
      tab = view && view->Owner().ActiveInHierarchy() && view->DataContext()
                ? dynamic_cast<PremiumProgramTabViewModel*>(view->DataContext()->ViewModel())
                : nullptr;
      if (!tab) return false;
      for (const auto* card : {tab->WeeklyStandardPremium.get(), tab->MonthlyStandardPremium.get(),
                               tab->UltraPremium.get()}) {
        if (card->Price.Value().value_or("").empty()) return false;
      }
      return true;
    });
    EXPECT_TRUE(priced) << "the premium tab shows its three priced cards";
    return priced ? tab : nullptr;
  }

  static CardMarks Marks(const PremiumProgramViewModel& card) {
    return {card.Active.Value(), card.CanBeBought.Value(), card.CanUpgrade.Value()};
  }
  static std::array<CardMarks, 3> AllMarks(const PremiumProgramTabViewModel& tab) {
    return {Marks(*tab.WeeklyStandardPremium), Marks(*tab.MonthlyStandardPremium),
            Marks(*tab.UltraPremium)};
  }
  // Frames until the cards show `marks` (the 7-day, the 30-day and the ultra card's, in order).
  ::testing::AssertionResult CardsShow(const PremiumProgramTabViewModel& tab,
                                       const std::array<CardMarks, 3>& marks) {
    if (run.RunFramesUntil([&] { return AllMarks(tab) == marks; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(AllMarks(tab));
  }

  // The premiums the client's bank storage holds now.
  std::vector<OfferTypeId> ClientPremiums() {
    std::vector<OfferTypeId> held;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& offer : user.BankStorage()->PurchasedOffers()) {
        if (offer && offer->RewardType == OfferRewardType::Status) held.push_back(offer->TypeId);
      }
    });
    return held;
  }
  // The premiums the stand-in keeps for the player.
  std::vector<int32_t> KeptPremiums() {
    std::vector<int32_t> held;
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    if (!kept) return held;
    for (const auto& offer : kept->Bank.PurchasedOffers) {
      if (offer.RewardType == 4) held.push_back(offer.TypeId);
    }
    return held;
  }

  // Frames until the store's purchase has finished.
  bool StoreIdle() {
    return run.RunFramesUntil([] { return !core::PullRequired<PaymentService>()->IsBusy(); });
  }

  // `buy` once while the world is no development server: the billing server refuses the
  // development host's purchase, nothing is credited on either side and, after the server's whole
  // state, the cards show what they showed before.
  void RefusedOnce(const PremiumProgramTabViewModel& tab, const std::function<void()>& buy,
                   const std::string& what) {
    SCOPED_TRACE(what);
    const std::array<CardMarks, 3> before = AllMarks(tab);
    const std::vector<OfferTypeId> held = ClientPremiums();
    const std::vector<int32_t> kept = KeptPremiums();
    const size_t answers = billing.Answers(kPremiumScreensProcess).size();
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = false; });
    buy();
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return billing.Answers(kPremiumScreensProcess).size() == answers + 1; }));
    EXPECT_EQ(billing.Answers(kPremiumScreensProcess).back().status, 403);
    ASSERT_TRUE(StoreIdle());
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    ASSERT_TRUE(run.FullRefresh());
    EXPECT_EQ(ClientPremiums(), held);
    EXPECT_EQ(KeptPremiums(), kept);
    EXPECT_TRUE(CardsShow(tab, before)) << "the cards are unchanged";
  }

  // `buy` bought: the billing server credits it, and the client's next long poll brings the
  // credit (no reopening, no whole state asked for) until it holds `premium`.
  void Bought(const std::function<void()>& buy, OfferTypeId premium, const std::string& what) {
    SCOPED_TRACE(what);
    const size_t answers = billing.Answers(kPremiumScreensProcess).size();
    buy();
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return billing.Answers(kPremiumScreensProcess).size() == answers + 1; }));
    const auto answer = billing.Answers(kPremiumScreensProcess).back();
    ASSERT_EQ(answer.status, 200) << answer.body;
    ASSERT_TRUE(StoreIdle());
    EXPECT_EQ(KeptPremiums(), (std::vector<int32_t>{static_cast<int32_t>(premium)}));
    ASSERT_TRUE(TicksUntil([&] { return ClientPremiums() == std::vector<OfferTypeId>{premium}; }))
        << "the credit reaches the client";
  }

  void ExpectSidesAgree(const std::string& when) {
    EXPECT_EQ(run.SectionDifference("bs"), "") << when;
  }

  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
  std::pair<std::shared_ptr<platform::engine::GameObject>, MainQuestViewModel*> opened;
};

TEST_F(PremiumScreensE2eTest, ThePremiumsAreBoughtAndUpgradedFromTheirCards) {
  PremiumProgramTabViewModel* tab = OpenPremiumTab();
  ASSERT_NE(tab, nullptr);
  auto& weekly = *tab->WeeklyStandardPremium;
  auto& monthly = *tab->MonthlyStandardPremium;
  auto& ultra = *tab->UltraPremium;
  // Nothing held: every card may be bought, none is an upgrade.
  ASSERT_EQ(AllMarks(*tab),
            (std::array<CardMarks, 3>{CardMarks{false, true, false}, CardMarks{false, true, false},
                                      CardMarks{false, true, false}}));

  // The 7-day premium from its card.
  RefusedOnce(
      *tab, [&] { weekly.BuyClicked(); }, "the 7-day premium refused");
  Bought([&] { weekly.BuyClicked(); }, OfferTypeId::Premium7D, "the 7-day premium bought");
  EXPECT_TRUE(CardsShow(*tab, {CardMarks{true, false, false}, CardMarks{false, false, true},
                               CardMarks{false, true, false}}))
      << "the 30-day card offers the upgrade of the held premium";
  EXPECT_FALSE(monthly.CountdownToAvailability->Time.Value().value_or("").empty())
      << "the 30-day card counts down the held premium";
  ExpectSidesAgree("the 7-day premium bought");

  // Its upgrade to the 30-day premium from the 30-day card.
  RefusedOnce(
      *tab, [&] { monthly.BuyClicked(); }, "the 30-day upgrade refused");
  Bought([&] { monthly.BuyClicked(); }, OfferTypeId::Premium30D, "the 30-day upgrade bought");
  EXPECT_TRUE(CardsShow(*tab, {CardMarks{false, false, false}, CardMarks{true, false, false},
                               CardMarks{false, true, true}}))
      << "the ultra card offers the upgrade of the 30-day premium";
  ExpectSidesAgree("the 30-day upgrade bought");

  // The ultra card over the 30-day premium opens the upgrade popup, whose handler buys.
  const auto upgradeThroughPopup = [&] {
    const size_t answers = billing.Answers(kPremiumScreensProcess).size();
    ultra.BuyClicked();
    const auto popup = Shown("PremiumUpgradePopup");
    ASSERT_NE(popup, nullptr) << "the ultra card opens the upgrade popup";
    auto* upgrade = ViewModelOf<PremiumUpgradePopup, PremiumUpgradePopupViewModel>(*popup);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(billing.Answers(kPremiumScreensProcess).size(), answers)
        << "the popup buys nothing before its upgrade";
    upgrade->Upgrade();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !popup->ActiveSelf(); }))
        << "the upgrade closes the popup";
  };
  RefusedOnce(*tab, upgradeThroughPopup, "the ultra upgrade refused");
  Bought(upgradeThroughPopup, OfferTypeId::Ultra30D, "the ultra upgrade bought");
  EXPECT_TRUE(CardsShow(*tab, {CardMarks{false, false, false}, CardMarks{false, false, false},
                               CardMarks{true, false, false}}))
      << "only the ultra card shows a held premium";
  EXPECT_EQ(billing.Answers(kPremiumScreensProcess).size(), 6U);
  ExpectSidesAgree("the ultra upgrade bought");
  CloseThrough(*opened.second, *opened.first);
}

TEST_F(PremiumScreensE2eTest, APremiumBoughtOnAnotherDeviceReachesTheOpenTabByItsLongPoll) {
  PremiumProgramTabViewModel* tab = OpenPremiumTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(Marks(*tab->WeeklyStandardPremium), (CardMarks{false, true, false}));

  // The other device's purchase, credited by the billing server as it credits the client's.
  const int64_t account = run.AccountId();
  const std::string data = json::ToJsonStr(
      ClientCustomData::Offer(PurchaseReason{}, OfferTypeId::Premium7D, BankTab::Best));
  run.auth.World().Change([&](local_server::World& world) {
    local_server::Account* found = world.Find(account);
    ASSERT_TRUE(found && found->Player);
    local_server::BillingTransaction transaction;
    transaction.PriceId = kPremiumScreens7DPrice;
    transaction.CustomData = data;
    const int64_t ms = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
    local_server::CreditPurchase(*found, transaction, "other-device-order", ms - ms % 100);
  });
  ASSERT_EQ(KeptPremiums(), (std::vector<int32_t>{static_cast<int32_t>(OfferTypeId::Premium7D)}));

  ASSERT_TRUE(TicksUntil([&] {
    return Marks(*tab->WeeklyStandardPremium) == CardMarks{true, false, false} &&
           Marks(*tab->MonthlyStandardPremium) == CardMarks{false, false, true};
  })) << "the open tab's cards follow the credit";
  EXPECT_EQ(ClientPremiums(), (std::vector<OfferTypeId>{OfferTypeId::Premium7D}));
  ExpectSidesAgree("the other device's premium");
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
