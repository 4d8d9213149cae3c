// The recycler's and the trader's forms in the assembled client signed in to the stand-in,
// opened through the form service and pressed as the view presses them: the kiln's recycling
// started, boosted, its tokens collected and its offers rolled anew, and the wagon's products
// revealed. Each press is refused once by the server first: the form shows what it showed, the
// client's model and the stand-in's record are as they were, the failure reaches the command
// error service once; the press after it is taken and both sides agree.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "game/views/modules/recycle/recycle_workbench_form.h"
#include "game/views/modules/trader/trader_form.h"
#include "support/form_roads_fixture.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

constexpr int32_t kRoadsE2eStonesSlot = 1;  // the pockets' twelve stones

using RecycleTraderRoadsE2eTest = FormRoadsE2eTest;

TEST_F(RecycleTraderRoadsE2eTest, TheKilnRecyclesIsBoostedGivesItsTokensAndRollsItsOffers) {
  const auto beside = SignedInAssembly::PlaceAt(15, 29);
  Walk();
  auto* form = Open<RecycleWorkbenchForm, RecycleWorkbenchViewModel>(
      std::make_shared<RecycleWorkbenchFormNavigation>(kEconomyE2eKiln, beside,
                                                       RecycleWorkbenchTabs::Recycler),
      "RecycleWorkbenchForm");
  ASSERT_NE(form, nullptr);
  const auto recycler = form->Recycler;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return recycler->Enabled() && form->Inventory->PocketItems.Count() > kRoadsE2eStonesSlot;
  }));

  // A double tap puts the pockets' stones into the kiln.
  form->Inventory->PocketItems.At(kRoadsE2eStonesSlot)->OnDoubleClick();
  RefusedOnceThenTaken(
      "Recycling.Start", [&] { return recycler->CanStartRecycle.Value(); },
      [&] { recycler->OnStartRecycle(); });
  EXPECT_TRUE(run.RunFramesUntil([&] { return recycler->InProgress.Value(); }));

  const Resources beforeBoost = Balance();
  RefusedOnceThenTaken(
      "Recycling.Boost",
      [&] { return recycler->InProgress.Value() && recycler->BoostAllPrice.Value() > 0; },
      [&] { recycler->OnBoostAllClick(); });
  EXPECT_LT(Balance().Crystals, beforeBoost.Crystals);

  const auto tokens = recycler->TokenItem;
  const Resources beforeCollect = Balance();
  RefusedOnceThenTaken(
      "Recycling.Collect", [&] { return tokens->CanTakeTokens.Value(); },
      [&] { tokens->TakeTokens(); });
  EXPECT_GT(Balance().SoftCurrency, beforeCollect.SoftCurrency);
  EXPECT_TRUE(run.RunFramesUntil([&] { return !tokens->CanTakeTokens.Value(); }));

  // The kiln has no offers yet, so the panel shows no timer: its reroll rolls the first ones.
  RefusedOnceThenTaken(
      "Recycling.RefreshOffers", [&] { return recycler->Enabled(); }, [&] { recycler->Reroll(); });
  EXPECT_TRUE(run.RunFramesUntil([&] { return recycler->ShowTimer.Value(); }))
      << "the rolled offers count down to midnight";

  form->Close();
  EXPECT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  ExpectAFullRefreshChangesNothing();
}

TEST_F(RecycleTraderRoadsE2eTest, TheWagonsProductsAreRevealedAtTheSecondOpening) {
  const int32_t wagon =
      ObjectWhere([](const SceneObject& object) { return object.TraderInfo != nullptr; });
  ASSERT_NE(wagon, 0);
  const auto beside = SignedInAssembly::PlaceAt(39, 19);
  Walk();
  const std::string data = run.ClientData();
  const std::string kept = StandInRecord();
  const int32_t reportedBefore = reported;

  // The first look tells the server, which refuses it: nothing is listed.
  run.game.ScriptFault("Scene.SeeProducts", kEconomyE2eFaultCode, "Refused for the test.");
  auto* form = Open<TraderForm, TraderFormViewModel>(
      std::make_shared<TraderFormNavigation>(wagon, beside), "TraderForm");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Scene.SeeProducts: ERROR") == 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
  const auto trader = form->Trader->PersonalTrader;
  EXPECT_TRUE(run.RunFramesUntil([&] { return ClientChangeSince(data).empty(); }))
      << "the refusal is undone: " << ClientChangeSince(data);
  EXPECT_FALSE(trader->WasSeen.Value());
  EXPECT_EQ(trader->Items.Count(), 0);
  EXPECT_EQ(run.game.Requests("Scene.SeeProducts").size(), 1U) << "not sent again while open";
  EXPECT_EQ(StandInRecord(), kept);
  ExpectAgreement("refused");

  // The next opening looks again; the server rolls the products and the form lists them.
  form->Close();
  ASSERT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  form = Open<TraderForm, TraderFormViewModel>(
      std::make_shared<TraderFormNavigation>(wagon, beside), "TraderForm");
  ASSERT_NE(form, nullptr);
  const auto shown = form->Trader->PersonalTrader;
  ASSERT_TRUE(
      run.RunFramesUntil([&] { return run.logs.CountStartingWith("Scene.SeeProducts: OK") == 1; }));
  EXPECT_TRUE(
      run.RunFramesUntil([&] { return shown->WasSeen.Value() && shown->Items.Count() > 0; }));
  EXPECT_TRUE(shown->HasAnyToTrade.Value());
  EXPECT_EQ(run.game.Requests("Scene.SeeProducts").size(), 2U);
  EXPECT_EQ(reported.load(), reportedBefore + 1);
  ExpectAgreement("revealed");
  form->Close();
  EXPECT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
}

}  // namespace
}  // namespace game::test
