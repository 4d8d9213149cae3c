#pragma once

// The bank roads' fixture of the store's purchases: the client on the development host, whose
// purchases the stand-in's billing server refuses while its world is no development server.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/payment_service.h"
#include "support/bank_offer_roads_fixture.h"
#include "support/loopback_billing_server.h"

namespace game::test {

// The store's purchases on the development host against the stand-in's billing server: refused
// while the world is no development server (the server's 403), then bought and credited once.
class BankStoreRoadsFixture : public BankOfferRoadsFixture {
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
    ASSERT_TRUE(TicksUntil([&] { return shown() != before; }))
        << "the credit reaches the client: " << shown();
    EXPECT_EQ(Crystals(), KeptCrystals());
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_TRUE(ErrorPopups().empty());
  }

  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
};

}  // namespace game::test
