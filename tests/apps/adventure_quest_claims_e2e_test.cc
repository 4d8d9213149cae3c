// The adventure-quest form's claims in the assembled client signed in to the stand-in, beside the
// envoy: the tasks tab's put-all supplies the task, and its buttons claim the task's reward and
// the whole quest's. A claim the server refuses once leaves the quest and its reward as they were
// on both sides, the form showing them so, and the next press claims it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "support/adventure_quest_form_fixture.h"
#include "support/stand_in_goals.h"

namespace game::test {
namespace {

// The refusal the stand-in is scripted to answer once.
constexpr int32_t kAdventureClaimsFault = 8;

class AdventureQuestClaimsE2eTest : public AdventureQuestFormFixture {
 protected:
  // The quest's counters that each side keeps in its own way.
  const std::set<std::string> counters{"aq.n", "fc.r"};

  // The envoy's quest asked for and its form opened beside the envoy at its tasks tab, whose one
  // cell put-all then supplies, the supply sent with the next poll; null (with a failure) when
  // any step did not happen.
  AdventureQuestFormViewModel* OpenAndSupplyTheTask() {
    if (!AskTheEnvoysQuest() || !MoveBesideTheEnvoy()) return nullptr;
    AdventureQuestFormViewModel* form = OpenForm(AdventureQuestFormNavigation::Tab::Tasks);
    if (!form) return nullptr;
    auto& tasks = *form->TasksTab->ActualTasks;
    if (!run.RunFramesUntil([&] { return tasks.MultiTaskItems.Count() == 1; })) {
      ADD_FAILURE() << "a quest whose task pays its own reward shows one cell a task";
      return nullptr;
    }
    cell = tasks.MultiTaskItems.At(0);
    EXPECT_FALSE(cell->IsCompleted.Value());
    EXPECT_FALSE(form->HasReward.Value());
    form->TasksTab->OnPutAllClick();
    if (!run.RunFramesUntil([&] { return cell->IsCompleted.Value(); })) {
      ADD_FAILURE() << "put-all moved the carried pine logs to the envoy";
      return nullptr;
    }
    EXPECT_TRUE(run.RunFramesUntil([&] { return form->HasReward.Value(); }));
    if (!run.FullRefresh()) {
      ADD_FAILURE() << "the supply reached the server";
      return nullptr;
    }
    EXPECT_EQ(run.SectionDifference("in"), "");
    return form;
  }

  // Presses `press` again once the refused request was answered, until the second one is sent.
  bool PressedAgain(const std::string& method, const std::function<void()>& press) {
    return run.RunFramesUntil([&] {
      if (run.game.Requests(method).size() == 1) press();
      return run.game.Requests(method).size() == 2;
    });
  }

  std::shared_ptr<AdventureQuestMultiTaskItemViewModel> cell;
};

TEST_F(AdventureQuestClaimsE2eTest, PutAllSuppliesTheTaskAndTheTabsButtonsClaimBothRewards) {
  AdventureQuestFormViewModel* form = OpenAndSupplyTheTask();
  ASSERT_NE(form, nullptr);
  auto& tasks = *form->TasksTab->ActualTasks;

  // The server refuses the first claim: the model and the cell show the task as it was.
  run.game.ScriptFault("AdventureQuests.ClaimTaskReward", kAdventureClaimsFault,
                       "Refused for the test.");
  cell->ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("AdventureQuests.ClaimTaskReward: ERROR") == 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return !TaskClaimedInModel() && !cell->IsRewardClaimed.Value();
  })) << "the cell shows the task claimed: "
      << cell->IsRewardClaimed.Value();
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  ASSERT_TRUE(PressedAgain("AdventureQuests.ClaimTaskReward", [&] { cell->ClaimReward(); }));
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTaskReward: OK") == 1 &&
           TaskClaimedInModel() && cell->IsRewardClaimed.Value();
  }));
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.CanClaimReward.Value(); }));
  tasks.ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTotalReward: OK") == 1 &&
           QuestClaimedInModel() && tasks.IsRewardClaimed.Value();
  }));
  EXPECT_FALSE(form->HasReward.Value()) << "nothing is left to claim";
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  EXPECT_EQ(run.SectionDifference("in"), "");
  CloseForm();
}

TEST_F(AdventureQuestClaimsE2eTest, ATotalClaimRefusedOnceLeavesTheQuestAsItWasOnBothSides) {
  AdventureQuestFormViewModel* form = OpenAndSupplyTheTask();
  ASSERT_NE(form, nullptr);
  auto& tasks = *form->TasksTab->ActualTasks;
  cell->ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTaskReward: OK") == 1 &&
           TaskClaimedInModel() && tasks.CanClaimReward.Value();
  }));
  ASSERT_TRUE(run.FullRefresh());
  const std::string keptQuest = StandInAdventureQuestJson(run, questId);
  ASSERT_FALSE(keptQuest.empty());
  const std::string keptInventory = StandInInventoryJson(run);

  // The server refuses the first claim: its record and the client's model keep the quest
  // unclaimed and its reward out of the inventory, and the form offers the claim again.
  run.game.ScriptFault("AdventureQuests.ClaimTotalReward", kAdventureClaimsFault,
                       "Refused for the test.");
  tasks.ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("AdventureQuests.ClaimTotalReward: ERROR") == 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return !QuestClaimedInModel() && !tasks.IsRewardClaimed.Value() &&
           tasks.CanClaimReward.Value() && form->HasReward.Value();
  })) << "the form shows the quest claimed: "
      << tasks.IsRewardClaimed.Value();
  EXPECT_EQ(StandInAdventureQuestJson(run, questId), keptQuest);
  EXPECT_EQ(StandInInventoryJson(run), keptInventory);
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  EXPECT_EQ(run.SectionDifference("in"), "");
  EXPECT_TRUE(cell->IsRewardClaimed.Value()) << "the task's claim stands";

  ASSERT_TRUE(PressedAgain("AdventureQuests.ClaimTotalReward", [&] { tasks.ClaimReward(); }));
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("AdventureQuests.ClaimTotalReward: OK") == 1 &&
           QuestClaimedInModel() && tasks.IsRewardClaimed.Value();
  }));
  EXPECT_EQ(run.logs.CountStartingWith("AdventureQuests.ClaimTotalReward: ERROR"), 1)
      << "the refusal is reported once";
  EXPECT_FALSE(form->HasReward.Value()) << "nothing is left to claim";
  EXPECT_NE(StandInAdventureQuestJson(run, questId), keptQuest);
  EXPECT_NE(StandInInventoryJson(run), keptInventory) << "the reward reached the stand-in";
  EXPECT_EQ(run.SectionDifference("aq", counters), "");
  EXPECT_EQ(run.SectionDifference("in"), "");
  CloseForm();
}

}  // namespace
}  // namespace game::test
