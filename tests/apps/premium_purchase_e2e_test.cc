// The premiums bought on the development host through the assembled application: the client's
// custom data of an offer and of an upgrade reaches the stand-in's billing server, which credits
// the premium as a purchased offer until its effects run out, replaces it on an upgrade, and
// refuses an upgrade of a premium the player does not hold, crediting nothing; the paid loyalty
// program's premium track is bought once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/services.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"
#include "json/json_main.h"
#include "support/loopback_billing_server.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPremiumProcessPath = "/billing/editor/process";
// The store prices of the 7-day premium and of the two upgrades.
constexpr int32_t kPremium7DPrice = 4;
constexpr int32_t kTo30DPrice = 7;
constexpr int32_t kToUltraPrice = 8;
// The paid loyalty program's premium track.
constexpr int32_t kTrackPrice = 9;
constexpr int64_t kPremiumDayMs = 24LL * 60 * 60 * 1000;

struct PremiumResult {
  int32_t Result = 0;
  JSON_RECORD(PremiumResult, JF(Result, "r"));
};
struct PremiumProcessReply {
  std::vector<PremiumResult> Results;
  JSON_RECORD(PremiumProcessReply, JF(Results, "p"));
};

class PremiumPurchaseE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  // Buys at `priceId` for `data` and answers the process call's result (real loopback I/O).
  int32_t Buy(int32_t priceId, const ClientCustomData& data) {
    const size_t before = billing.Answers(kPremiumProcessPath).size();
    const std::optional<ClientPrice> price = core::PullRequired<PaymentService>()->Price(priceId);
    EXPECT_TRUE(price.has_value());
    if (!price) return 0;
    run.Run(std::make_shared<StartPaymentCmd>(*price, data));
    EXPECT_TRUE(
        run.RunFramesUntil([&] { return billing.Answers(kPremiumProcessPath).size() > before; }));
    const auto answers = billing.Answers(kPremiumProcessPath);
    if (answers.size() <= before || answers.back().status != 200) return 0;
    const auto reply = json::FromJsonStr<PremiumProcessReply>(answers.back().body);
    return reply && reply->Results.size() == 1 ? reply->Results[0].Result : 0;
  }

  // The premiums the client's bank storage holds, after the server's whole state.
  std::vector<OfferTypeId> ClientPremiums() {
    EXPECT_TRUE(run.FullRefresh());
    std::vector<OfferTypeId> held;
    EXPECT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& offer : user.BankStorage()->PurchasedOffers()) {
        if (offer && offer->RewardType == OfferRewardType::Status) held.push_back(offer->TypeId);
      }
    }));
    return held;
  }
  // The stand-in's held status offers with their ends.
  std::vector<std::pair<int32_t, int64_t>> KeptPremiums() {
    std::vector<std::pair<int32_t, int64_t>> held;
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    if (!kept) return held;
    for (const auto& offer : kept->Bank.PurchasedOffers) {
      if (offer.RewardType == 4) held.emplace_back(offer.TypeId, offer.Until.value_or(0));
    }
    return held;
  }

  test::SignedInAssembly run;
  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
};

TEST_F(PremiumPurchaseE2eTest, ThePremiumIsBoughtAndUpgradedAndAnUpgradeNotHeldIsRefused) {
  const PurchaseReason reason{};
  EXPECT_THAT(ClientPremiums(), IsEmpty());

  // An upgrade of the 30-day premium, which the player does not hold.
  EXPECT_EQ(Buy(kToUltraPrice,
                ClientCustomData::Upgrade(reason, OfferTypeId::Premium30D, OfferTypeId::Ultra30D)),
            14);  // InvalidPaymentData
  EXPECT_THAT(ClientPremiums(), IsEmpty());

  EXPECT_EQ(
      Buy(kPremium7DPrice, ClientCustomData::Offer(reason, OfferTypeId::Premium7D, BankTab::Best)),
      1);  // SuccessSendToGs
  EXPECT_THAT(ClientPremiums(), ElementsAre(OfferTypeId::Premium7D));
  const auto bought = KeptPremiums();
  ASSERT_EQ(bought.size(), 1U);
  ASSERT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& offer : user.BankStorage()->PurchasedOffers()) {
      if (!offer || offer->TypeId != OfferTypeId::Premium7D) continue;
      ASSERT_TRUE(offer->Until);
      EXPECT_EQ(offer->Until->ToUnixTimeMilliseconds(), bought[0].second);
    }
  }));

  EXPECT_EQ(Buy(kTo30DPrice,
                ClientCustomData::Upgrade(reason, OfferTypeId::Premium7D, OfferTypeId::Premium30D)),
            1);
  EXPECT_THAT(ClientPremiums(), ElementsAre(OfferTypeId::Premium30D));
  const auto upgraded = KeptPremiums();
  ASSERT_EQ(upgraded.size(), 1U);
  // Counted from the upgrade: 30 days from then, past the 7-day premium's end.
  EXPECT_GE(upgraded[0].second, bought[0].second + 23 * kPremiumDayMs);
}

TEST_F(PremiumPurchaseE2eTest, ThePaidProgramsTrackIsBoughtOnce) {
  const auto bought = [&] {
    EXPECT_TRUE(run.FullRefresh());
    bool purchased = false;
    EXPECT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto program = user.LoyaltyPrograms()->One(LoyaltyProgramTypeId::Paid);
      purchased = program && program->IsPurchased;
    }));
    return purchased;
  };
  EXPECT_FALSE(bought());
  const auto track = ClientCustomData::LoyaltyProgram(LoyaltyProgramTypeId::Paid, 0);
  EXPECT_EQ(Buy(kTrackPrice, track), 1);  // SuccessSendToGs
  EXPECT_TRUE(bought());
  EXPECT_EQ(Buy(kTrackPrice, track), 14);  // InvalidPaymentData: bought already
  EXPECT_TRUE(bought());
}

}  // namespace
}  // namespace game
