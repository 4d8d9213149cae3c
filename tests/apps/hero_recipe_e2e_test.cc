// The hero crafting tab's recipe panel in the assembled client signed in to the stand-in: the
// stone axe crafted by its craft button and its chain upgraded by the next level's upgrade button.
// Each press is refused once by the server first: the client is as it was, the failure reaches
// the command error service, and the press after it is taken; the client's sections then agree
// with the stand-in's.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/crafting_item_info_view_model.h"
#include "support/economy_e2e_fixture.h"

namespace game::test {
namespace {

constexpr auto kHeroRecipeE2eAxe = static_cast<ItemRecipeId>(901);
constexpr auto kHeroRecipeE2eSharperAxe = static_cast<ItemRecipeId>(902);

class HeroRecipeE2eTest : public EconomyE2eTest {
 protected:
  void SetUp() override {
    EconomyE2eTest::SetUp();
    if (HasFatalFailure()) return;
    auto errors = core::App::Get<core::ILogicCmdErrorService>();
    ASSERT_TRUE(errors);
    _reports = errors->OnHandle.SubscribeScoped(
        [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
    recipe->Enable();
  }
  void TearDown() override { recipe->Disable(); }

  // What the client's crafting shows: its orders and whether the axe's next level is open.
  std::string Crafting() {
    std::string shown;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const CraftingWrapperReadonly* crafting = user.Crafting();
      shown = std::to_string(crafting->Orders().size()) + " orders, next level " +
              (crafting->IsOpen(kHeroRecipeE2eSharperAxe) ? "open" : "closed");
    });
    return shown;
  }

  // `press` refused once by `method`'s scripted fault leaves the crafting as it was and is
  // reported once; pressed again once the refusal has finished, it is taken.
  void RefusedOnceThenTaken(const std::string& method, const std::function<bool()>& ready,
                            const std::function<void()>& press) {
    SCOPED_TRACE(method);
    ASSERT_TRUE(run.RunFramesUntil(ready)) << "the button is not active";
    const std::string before = Crafting();
    const int32_t reportedBefore = reported;
    run.game.ScriptFault(method, kEconomyE2eFaultCode, "Refused for the test.");
    press();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
    // The error is reported before the command's undo runs: wait for the undo.
    run.RunFramesUntil([&] { return Crafting() == before; });
    EXPECT_EQ(Crafting(), before) << "the refusal is undone";
    ExpectAgreement("refused");

    // Once the refused command has finished, the next press sends.
    ASSERT_TRUE(run.RunFramesUntil([&] {
      if (run.game.Requests(method).size() == 1 && ready()) press();
      return run.game.Requests(method).size() == 2;
    }));
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
    EXPECT_NE(Crafting(), before) << "taken";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    ExpectAgreement("taken");
  }

  std::shared_ptr<CraftingItemInfoViewModel> recipe = std::make_shared<CraftingItemInfoViewModel>();
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

TEST_F(HeroRecipeE2eTest, TheAxeIsCraftedAndItsChainUpgradedEachRefusedOnceFirst) {
  recipe->Set(kHeroRecipeE2eAxe);
  RefusedOnceThenTaken(
      "Crafting.StartPlayer", [&] { return recipe->CraftButtonIsActive.Value(); },
      [&] { recipe->OnCraftClick(); });
  EXPECT_TRUE(recipe->CraftInProgress.Value() || Crafting() == "0 orders, next level closed");
  run.Advance(std::chrono::seconds(5));
  ASSERT_TRUE(run.RunFramesUntil([&] { return Crafting() == "0 orders, next level closed"; }))
      << "the hero's order finished: " << Crafting();
  ExpectAgreement("the axe crafted");

  // The bag's two blueprints, learnt on another device; the next level's tab shows the upgrade.
  run.ChangeStandInPlayer([](local_server::PlayerState& kept) {
    kept.Crafting.Blueprints.insert(kept.Crafting.Blueprints.end(), {1, 2});
  });
  ASSERT_TRUE(run.FullRefresh());
  recipe->Set(kHeroRecipeE2eSharperAxe);
  RefusedOnceThenTaken(
      "Crafting.UpgradeRecipe", [&] { return recipe->UpgradeButtonIsActive.Value(); },
      [&] { recipe->OnUpgradeClick(); });
  EXPECT_EQ(Crafting(), "0 orders, next level open");
  EXPECT_TRUE(run.RunFramesUntil([&] { return !recipe->UpgradeButtonIsActive.Value(); }));
}

}  // namespace
}  // namespace game::test
