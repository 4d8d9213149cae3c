// The craft cell's road in the assembled client signed in to the stand-in: the cell's button opens
// the main activity form at its craft tab over the challenge's item, the tab's button crafts it,
// and the main quest window opened at that challenge claims it from its cell, the server refusing
// the first claim; the client's challenges agree with the stand-in's after the craft, the refusal
// and the claim.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"
#include "game/views/modules/main_activity/main_activity_form.h"
#include "support/challenge_window_fixture.h"

namespace game::test {
namespace {

using ChallengeCraftRoadE2eTest = ChallengeWindowFixture;

TEST_F(ChallengeCraftRoadE2eTest, TheCraftCellsRoadCraftsItsItemAndItsCellClaimsTheChallenge) {
  MainQuestViewModel* form = OpenChallenges();
  ASSERT_NE(form, nullptr);
  const int32_t challenge = Read(&CraftChallenge);
  ASSERT_NE(challenge, 0);
  const int32_t points = Read(&Points);
  form->DailyChallenges->Craft->Items.At(0)->Build();

  // The button closes the window and opens the main activity form at the craft tab, whose list
  // selects the axe's recipe once its cells show.
  const auto activity = Shown("MainActivityForm");
  ASSERT_NE(activity, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] { return !opened.first->ActiveSelf(); }));
  auto* tabs = ViewModelOf<MainActivityForm, MainActivityViewModel>(*activity);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->SelectedTabIndex.Value(), static_cast<int32_t>(MainActivityFormTabs::CraftTab));
  tabs->Craft->Enable();
  const auto& recipe = *tabs->Craft->SelectedRecipes->CurrentRecipe;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    for (int32_t row = 0; row < tabs->Craft->Recipes->CraftingLeveltems.Count(); ++row) {
      const auto& cells = tabs->Craft->Recipes->CraftingLeveltems.At(row)->CraftingItems;
      for (int32_t i = 0; i < cells.Count(); ++i) {
        if (!cells.At(i)->Enabled()) cells.At(i)->Enable();
      }
    }
    return recipe.ItemTypeId->TypeId.Value() == kChallengeWindowAxe &&
           recipe.CraftButtonIsActive.Value();
  }));
  tabs->Craft->SelectedRecipes->CurrentRecipe->OnCraftClick();
  // The clock moves once the server has started the order at the client's time.
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Crafting.StartPlayer: OK") == 1; }));
  EXPECT_TRUE(recipe.CraftInProgress.Value());
  run.Advance(std::chrono::seconds(3));
  bool completed = false;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto held = user.Challenges()->One(challenge);
    completed = held && held->IsCompleted();
  });
  EXPECT_TRUE(completed) << "the crafted axe completed the challenge";
  ExpectChallengesAgree("the axe crafted");
  tabs->Craft->Disable();
  CloseThrough(*tabs, *activity);

  form = OpenChallenges(challenge);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->DailyChallenges->SelectedTabIndex.Value(),
            static_cast<int32_t>(ChallengeTabId::Craft));
  auto cell = form->DailyChallenges->Craft->Items.At(0);
  ASSERT_TRUE(run.RunFramesUntil([&] { return cell->IsCompleted.Value(); }));
  const auto held = [&] {
    bool found = false;
    run.ReadPlayer([&](const SpUserWrapper& user) { found = !!user.Challenges()->One(challenge); });
    return found;
  };
  // A claim the server refuses leaves the challenge, the points and the cell as they were.
  run.game.ScriptFault("Challenges.GetChallengeReward", kChallengeWindowFault,
                       "Refused for the test.");
  cell->OnTakeReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Challenges.GetChallengeReward: ERROR") == 1; }));
  // The client applies a claim at once and the refusal brings the challenge back with the
  // server's state, so the list shows it again once the refused claim has finished.
  const auto& craft = form->DailyChallenges->Craft->Items;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return craft.Count() > 0 && craft.At(0)->Id() == challenge &&
           craft.At(0)->IsCompleted.Value() && !craft.At(0)->Processed();
  })) << "the refused claim's challenge is shown again and can be claimed";
  cell = craft.At(0);
  EXPECT_TRUE(held());
  EXPECT_EQ(Read(&Points), points);
  ExpectChallengesAgree("the claim refused");

  cell->OnTakeReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Challenges.GetChallengeReward: OK") == 1; }));
  EXPECT_FALSE(held());
  EXPECT_EQ(Read(&Points), points + 20) << "the craft challenge pays 20 points";
  EXPECT_EQ(run.game.Requests("Challenges.GetChallengeReward").size(), 2U);
  ExpectChallengesAgree("the craft challenge claimed");
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
