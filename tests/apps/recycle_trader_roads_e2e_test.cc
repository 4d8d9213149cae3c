// The recycler's, the iterative workstation's and the trader's forms in the assembled client
// signed in to the stand-in, opened through the form service and pressed as the view presses
// them: the kiln's recycling started, boosted, its tokens collected and its offers rolled anew,
// the runesmith's table frame assembled, the wagon's products revealed. Each press is refused
// once by the server first: the form shows what it showed, the client's model is as it was and
// agrees with the stand-in's, the failure reaches the command error service once; the press
// after it is taken and both sides agree again.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/views/member_printer.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "game/views/modules/crafting/iterative_crafting.h"
#include "game/views/modules/recycle/recycle_workbench_form.h"
#include "game/views/modules/trader/trader_form.h"
#include "json/json_main.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"
#include "support/economy_e2e_fixture.h"

namespace game::test {
namespace {

constexpr auto kRoadsE2eWorkstation = static_cast<SceneObjectTypeId>(50012);
constexpr auto kRoadsE2eWorkstationBench = static_cast<SceneObjectTypeId>(50013);
constexpr int32_t kRoadsE2eStonesSlot = 1;  // the pockets' twelve stones

class RecycleTraderRoadsE2eTest : public EconomyE2eTest {
 protected:
  void SetUp() override {
    EconomyE2eTest::SetUp();
    if (HasFatalFailure()) return;
    auto errors = core::App::Get<core::ILogicCmdErrorService>();
    ASSERT_TRUE(errors);
    _reports = errors->OnHandle.SubscribeScoped(
        [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
  }

  // Opens the navigation and waits for its window; the view model its window component made,
  // which holds the navigation, or null (and a failure).
  template <class TWindow, class TViewModel, class TNavigation>
  TViewModel* Open(const std::shared_ptr<TNavigation>& navigation, const std::string& name) {
    navigation->Open();
    window = nullptr;
    run.RunFramesUntil([&] {
      window = run.assembly->Host().FindObject(name);
      return window && window->ActiveSelf();
    });
    if (!window || !window->ActiveSelf()) {
      ADD_FAILURE() << name << " is not shown";
      return nullptr;
    }
    const auto component = window->GetComponent<TWindow>();
    auto* form = component && component->DataContext()
                     ? dynamic_cast<TViewModel*>(component->DataContext()->ViewModel())
                     : nullptr;
    EXPECT_NE(form, nullptr) << name;
    if (form) {
      EXPECT_EQ(form->Navigation(), navigation) << name;
    }
    return form;
  }
  // The shown window's member lines.
  std::string Shown() const {
    const auto printer = window ? window->GetComponent<core::MemberPrinter>() : nullptr;
    return printer ? printer->ScreenTextLine() : std::string();
  }
  bool WindowHidden() const { return !window || !window->ActiveSelf(); }

  // The walk to the form's object: the server measures how far the player may have gone since
  // the last place it knows.
  void Walk() { run.Advance(std::chrono::seconds(30)); }

  // The stand-in's kept player as it stands.
  std::string StandInRecord() {
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    return kept ? json::ToJsonStr(*kept) : std::string("(no kept player)");
  }

  // Presses once `ready` shows the button active, again while the command it sent before still
  // runs (a press then does nothing), until the stand-in has `sent` + 1 requests of `method`.
  bool PressedUntilSent(const std::string& method, size_t sent, const std::function<bool()>& ready,
                        const std::function<void()>& press) {
    return run.RunFramesUntil([&] {
      if (run.game.Requests(method).size() == sent && ready()) press();
      return run.game.Requests(method).size() == sent + 1;
    });
  }

  // `press` refused once by `method`'s scripted fault: the form shows what it showed, the model
  // is as it was, the stand-in's record is unchanged and the failure is reported once. (Local
  // moves made before the press travel with the next request: the two sides agree only once
  // one is taken.) Pressed again, it is taken: the model changes and both sides agree.
  void RefusedOnceThenTaken(const std::string& method, const std::function<bool()>& ready,
                            const std::function<void()>& press) {
    SCOPED_TRACE(method);
    ASSERT_TRUE(run.RunFramesUntil(ready)) << "the button is not active";
    const std::string shown = Shown();
    const int32_t hash = run.ClientHash();
    const std::string kept = StandInRecord();
    const int32_t reportedBefore = reported;
    const size_t sent = run.game.Requests(method).size();
    run.game.ScriptFault(method, kEconomyE2eFaultCode, "Refused for the test.");
    ASSERT_TRUE(PressedUntilSent(method, sent, ready, press));
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
    EXPECT_TRUE(run.RunFramesUntil([&] { return Shown() == shown; }))
        << "the form shows\n"
        << Shown() << "\nin place of\n"
        << shown;
    EXPECT_EQ(run.ClientHash(), hash) << "the refusal is undone";
    EXPECT_EQ(StandInRecord(), kept);

    ASSERT_TRUE(PressedUntilSent(method, sent + 1, ready, press));
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
    EXPECT_NE(run.ClientHash(), hash) << "taken";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    ExpectAgreement("taken");
  }

  // The id of the current scene's first object matching `which`; 0 without one.
  int32_t ObjectWhere(const std::function<bool(const SceneObject&)>& which) {
    int32_t found = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      found = 0;
      for (const auto& [id, object] : *user.Scenes()->Current()->Objects()) {
        if (object && !found && which(*object)) found = static_cast<int32_t>(id);
      }
    });
    return found;
  }

  std::shared_ptr<platform::engine::GameObject> window;
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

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

TEST_F(RecycleTraderRoadsE2eTest, TheWorkstationFrameIsAssembledIntoItsBench) {
  const int32_t frame =
      ObjectWhere([](const SceneObject& object) { return object.TypeId == kRoadsE2eWorkstation; });
  ASSERT_NE(frame, 0);
  const auto beside = SignedInAssembly::PlaceAt(30, 40);
  Walk();
  auto* form = Open<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(beside, frame), "IterativeCraftForm");
  ASSERT_NE(form, nullptr);
  const auto assembly = form->IterativeCraft->AssembleItem;
  ASSERT_TRUE(run.RunFramesUntil([&] { return form->IterativeCraft->CanAddAll.Value(); }));

  // Add-all places every part; the assembly then sends the upgrade by itself, which is refused.
  const int32_t reportedBefore = reported;
  const std::string kept = StandInRecord();
  run.game.ScriptFault("Scene.UpgradeObject", kEconomyE2eFaultCode, "Refused for the test.");
  form->IterativeCraft->OnAddAllClick();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Scene.UpgradeObject: ERROR") == 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !assembly->UpgradeInProgress.Value(); }));
  EXPECT_FALSE(WindowHidden()) << "a refused assembly keeps its form";
  ASSERT_GT(assembly->RequiredItems.Count(), 0);
  for (int32_t i = 0; i < assembly->RequiredItems.Count(); ++i) {
    EXPECT_FALSE(assembly->RequiredItems.At(i)->NotEnough.Value()) << "part " << i << " placed";
  }
  EXPECT_NE(ObjectWhere([](const SceneObject& object) {
              return object.TypeId == kRoadsE2eWorkstation && object.SaleableInfo &&
                     !object.SaleableInfo->UpgradeInfo;
            }),
            0)
      << "no upgrade runs";
  EXPECT_EQ(StandInRecord(), kept) << "the placed parts travel with the next request";
  EXPECT_EQ(run.game.Requests("Scene.UpgradeObject").size(), 1U);

  // Opened again, the assembly sends the upgrade once more; taken, the form closes itself.
  form->Close();
  ASSERT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  form = Open<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(beside, frame), "IterativeCraftForm");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Scene.UpgradeObject: OK") == 1; }));
  EXPECT_EQ(run.game.Requests("Scene.UpgradeObject").size(), 2U);
  EXPECT_TRUE(run.RunFramesUntil([&] { return WindowHidden(); }));
  EXPECT_EQ(reported.load(), reportedBefore + 1);
  ExpectAgreement("taken");

  // Once its time has passed the bench stands in the frame's place.
  run.Advance(std::chrono::seconds(10));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return ObjectWhere([](const SceneObject& object) {
             return object.TypeId == kRoadsE2eWorkstationBench;
           }) != 0;
  }));
  // The two sides number the new bench's items from different starts (the stand-in carries the
  // frame's storage counter over): the next full update settles it.
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("assembled");
}

TEST_F(RecycleTraderRoadsE2eTest, TheWagonsProductsAreRevealedAtTheSecondOpening) {
  const int32_t wagon =
      ObjectWhere([](const SceneObject& object) { return object.TraderInfo != nullptr; });
  ASSERT_NE(wagon, 0);
  const auto beside = SignedInAssembly::PlaceAt(39, 19);
  Walk();
  const int32_t hash = run.ClientHash();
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
  EXPECT_TRUE(run.RunFramesUntil([&] { return run.ClientHash() == hash; }))
      << "the refusal is undone";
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
