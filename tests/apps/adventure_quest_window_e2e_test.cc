// The adventure-quest form opened by its navigation through the assembled client signed in to the
// stand-in, over the envoy's quest: its shipped template carries the window component, which makes
// the form's view model and hands it the opened navigation; beside the envoy, the tasks tab's
// put-all supplies the task and its buttons claim the task's reward (refused once by the server
// first) and the whole quest's.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"
#include "game/views/modules/adventure_quests/adventure_quest_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

using AdventureQuestWindowE2eTest = CraftingWindowsFixture;

TEST_F(AdventureQuestWindowE2eTest, TheAdventureQuestFormOpensAtItsTabOverTheEnvoysQuest) {
  const SignedInAssembly::Outcome asked = run.Run(std::make_shared<GiveFactionQuest>());
  ASSERT_EQ(asked.ok, 1) << asked.message;
  int32_t giver = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& quest : user.AdventureQuests()->All()) {
      if (quest && quest->Giver && !quest->RewardClaimed) giver = quest->Giver->Id;
    }
  });
  ASSERT_NE(giver, 0);

  const auto opened = Opened<AdventureQuestForm, AdventureQuestFormViewModel>(
      std::make_shared<AdventureQuestFormNavigation>(place->Clone(), giver,
                                                     AdventureQuestFormNavigation::Tab::Tasks),
      "AdventureQuestForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return form->TasksTab->Enabled(); }));
  EXPECT_EQ(form->TabIndex.Value(), 1);
  EXPECT_FALSE(form->InfoTab->Enabled());
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return form->TasksTab->ActualTasks->SingleTaskItems.Count() +
               form->TasksTab->ActualTasks->MultiTaskItems.Count() >
           0;
  })) << "the tasks tab shows the quest's task";
  form->OnInfoClick();
  EXPECT_TRUE(run.RunFramesUntil([&] { return form->InfoTab->Enabled(); }));
  EXPECT_FALSE(form->TasksTab->Enabled());
  CloseThrough(*form, *opened.first);
}

// The player's own object in the served sector.
constexpr int32_t kAdventureWindowPlayer = 1;
constexpr int32_t kAdventureWindowFault = 8;

TEST_F(AdventureQuestWindowE2eTest, PutAllSuppliesTheTaskAndTheTabsButtonsClaimBothRewards) {
  const SignedInAssembly::Outcome asked = run.Run(std::make_shared<GiveFactionQuest>());
  ASSERT_EQ(asked.ok, 1) << asked.message;
  int32_t questId = 0;
  int32_t giver = 0;
  std::shared_ptr<SceneObjectPlace> beside;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& quest : user.AdventureQuests()->All()) {
      if (!quest || !quest->Giver || quest->RewardClaimed) continue;
      questId = quest->Id;
      giver = quest->Giver->Id;
    }
    const auto envoy = giver ? user.Scenes()->Sector()->Object(giver) : nullptr;
    if (envoy && envoy->Place) {
      beside = SignedInAssembly::PlaceAt(envoy->Place->X() + 2, envoy->Place->Y());
    }
  });
  ASSERT_TRUE(beside);
  ASSERT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kAdventureWindowPlayer, beside)).ok,
            1);

  const auto opened = Opened<AdventureQuestForm, AdventureQuestFormViewModel>(
      std::make_shared<AdventureQuestFormNavigation>(beside->Clone(), giver,
                                                     AdventureQuestFormNavigation::Tab::Tasks),
      "AdventureQuestForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  auto& tasks = *form->TasksTab->ActualTasks;
  ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.MultiTaskItems.Count() == 1; }))
      << "a quest whose task pays its own reward shows one cell a task";
  auto cell = tasks.MultiTaskItems.At(0);
  EXPECT_FALSE(cell->IsCompleted.Value());
  EXPECT_FALSE(form->HasReward.Value());

  form->TasksTab->OnPutAllClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return cell->IsCompleted.Value(); }))
      << "put-all moved the carried pine logs to the envoy";
  EXPECT_TRUE(run.RunFramesUntil([&] { return form->HasReward.Value(); }));
  // The supply reaches the server with the next poll.
  ASSERT_TRUE(run.FullRefresh());
  const std::set<std::string> counters{"aq.n", "fc.r"};
  EXPECT_EQ(run.SectionDifference("in"), "");

  const auto claimed = [&](bool whole) {
    bool done = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto quest = user.AdventureQuests()->One(questId);
      done = quest && (whole ? quest->RewardClaimed : quest->IsTaskClaimed(0));
    });
    return done;
  };
  // The server refuses the first claim: the model and the cell show the task as it was.
  run.game.ScriptFault("AdventureQuests.ClaimTaskReward", kAdventureWindowFault,
                       "Refused for the test.");
  cell->ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("AdventureQuests.ClaimTaskReward: ERROR") == 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !claimed(false) && !cell->IsRewardClaimed.Value(); }))
      << "the cell shows the task claimed: " << cell->IsRewardClaimed.Value();
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  ASSERT_TRUE(run.RunFramesUntil([&] {
    if (run.game.Requests("AdventureQuests.ClaimTaskReward").size() == 1) cell->ClaimReward();
    return run.game.Requests("AdventureQuests.ClaimTaskReward").size() == 2;
  }));
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTaskReward: OK") == 1 &&
           claimed(false) && cell->IsRewardClaimed.Value();
  }));
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.CanClaimReward.Value(); }));
  tasks.ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTotalReward: OK") == 1 &&
           claimed(true) && tasks.IsRewardClaimed.Value();
  }));
  EXPECT_FALSE(form->HasReward.Value()) << "nothing is left to claim";
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  EXPECT_EQ(run.SectionDifference("in"), "");
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
