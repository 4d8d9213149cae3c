// The adventure-quest form over the envoy's quest: the tab opened and switched, the claim mark,
// the close on its quest's expiry, and the information tab inside the form and without it.

#include "game/view_models/modules/adventure_quests/adventure_quest_form_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/view_models/adventure_quest_screen_fixture.h"

namespace game {
namespace {

using Tab = AdventureQuestFormNavigation::Tab;

// Holds one navigation and one form at a time; tests of the information tab alone leave both null.
class AdventureQuestFormTest : public test::AdventureQuestScreenFixture {
 protected:
  // The navigation is closed and the form disabled and released before the base fixture takes down
  // the world they use. Both can be null, and the navigation may already have been closed by the
  // form.
  void TearDown() override {
    if (navigation && navigation->IsOpened()) navigation->Close();
    if (form) form->Disable();
    form.reset();
    AdventureQuestScreenFixture::TearDown();
  }
  // The navigation is opened before the form exists, then handed to it ahead of the enable, since
  // the form takes its giver and its first tab from there.
  void Open(Tab tab) {
    navigation = std::make_shared<AdventureQuestFormNavigation>(nullptr, giverId, tab);
    navigation->Open();
    Frame();
    form = std::make_shared<AdventureQuestFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }
  // Edits the quest added last, so GiveQuest must come first. The change event is queued inside
  // the same edit, and the frame afterwards lets the listeners run.
  void EditQuest(const std::function<void(AdventureQuest&)>& edit) {
    Edit([&](CompositeModel& model) {
      edit(*model.User().AdventureQuests()->All().back());
      model.User().AdventureQuests()->OnChanged.Enqueue();
    });
    Frame();
  }
  // The guard is released on return, so a caller can go on to edit the model.
  base::DateTime Now() {
    auto guard = Read();
    return guard.Model()->User().Normalization()->Time();
  }
  // The time has to be set before the tick, because the tick is when the form compares it with the
  // quest's close time.
  void TickAt(base::DateTime time) {
    Edit([&](CompositeModel& model) { model.User().Normalization()->SetTime(time); });
    NormalizationTick();
    Frame();
  }

  std::shared_ptr<AdventureQuestFormNavigation> navigation;
  std::shared_ptr<AdventureQuestFormViewModel> form;
};

TEST_F(AdventureQuestFormTest, OnlyTheSelectedTabIsEnabledAndTheInfoTabGetsTheCurrentScene) {
  GiveQuest(test::kPerTaskQuest);
  Open(Tab::Tasks);
  // Index 1 is the tasks tab and index 0 the information tab.
  EXPECT_EQ(form->TabIndex.Value(), 1);
  EXPECT_TRUE(form->TasksTab->Enabled());
  EXPECT_FALSE(form->InfoTab->Enabled());
  EXPECT_EQ(form->TasksTab->ActualTasks->MultiTaskItems.Count(), 2);

  form->OnInfoClick();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), 0);
  EXPECT_FALSE(form->TasksTab->Enabled());
  EXPECT_TRUE(form->InfoTab->Enabled());
  EXPECT_EQ(form->InfoTab->GiverId.Value(), 550027);
  EXPECT_EQ(form->InfoTab->Description.Value(), "[quest.per_task.description]");
  EXPECT_EQ(form->InfoTab->GiverName.Value(), "[object.defenders_envoy.name]");
  // The form gives its information tab a callback, which is what makes the details button visible.
  EXPECT_TRUE(form->InfoTab->IsMoreDetailsVisibility.Value());

  form->InfoTab->MoreDetails();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), 1) << "the info tab's callback switches the form";
  EXPECT_TRUE(form->TasksTab->Enabled());
}

TEST_F(AdventureQuestFormTest, TheMarkShowsWhenAClaimButtonOfTheTasksTabIsOn) {
  struct Case {
    std::string name;
    int32_t type;
    // These are pine logs only; the stone that one case also needs is added in the loop.
    std::vector<std::pair<int32_t, int32_t>> logsAt;  // (slot, count)
    std::optional<std::vector<int32_t>> claimedTasks;
    bool totalClaimed;
    bool mark;
  };
  // The first quest has a reward per task: 6 logs in slot 0 match its count and turn the mark on,
  // while 7 do not. Once tasks 0 and 1 are claimed, the total reward alone keeps it on until that
  // is claimed too. The second quest has just the total reward, so one filled slot is not enough.
  const std::vector<Case> cases = {
      {"nothing supplied", test::kPerTaskQuest, {}, std::nullopt, false, false},
      {"a task's item at exactly its count",
       test::kPerTaskQuest,
       {{0, 6}},
       std::nullopt,
       false,
       true},
      {"more than the count: kept as the rule says",
       test::kPerTaskQuest,
       {{0, 7}},
       std::nullopt,
       false,
       false},
      {"the supplied task already claimed",
       test::kPerTaskQuest,
       {{0, 6}},
       std::vector<int32_t>{0},
       false,
       false},
      {"every task claimed, the total not",
       test::kPerTaskQuest,
       {},
       std::vector<int32_t>{0, 1},
       false,
       true},
      {"the total claimed", test::kPerTaskQuest, {{0, 6}}, std::vector<int32_t>{0, 1}, true, false},
      {"one task of a total-only quest supplied",
       test::kOneRewardQuest,
       {{0, 4}},
       std::nullopt,
       false,
       false},
      {"every item of a total-only quest supplied",
       test::kOneRewardQuest,
       {{0, 4}, {1, 1}},
       std::nullopt,
       false,
       true},
  };
  // Each case gets a quest with an id of its own, so none repeats that of an earlier case.
  int32_t questId = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The form and navigation of the case before are put away first, as Open replaces both
    // pointers.
    if (form) form->Disable();
    if (navigation && navigation->IsOpened()) navigation->Close();
    GiveQuest(c.type, questId++);
    for (const auto& [slot, count] : c.logsAt) Supply(slot, test::kLogs, count);
    // The total-only quest also asks for two stones in slot 2, so the case that expects the mark
    // needs them besides its logs.
    if (c.type == test::kOneRewardQuest && c.mark) Supply(2, test::kStone, 2);
    // The claims are written before the form opens, so the mark must be right from the enable on.
    EditQuest([&](AdventureQuest& quest) {
      quest.ClaimedTasksRewards = c.claimedTasks;
      quest.RewardClaimed = c.totalClaimed;
    });
    // Opened on the information tab on purpose: the mark has to be worked out while the tasks tab
    // is not enabled.
    Open(Tab::Info);
    EXPECT_EQ(form->HasReward.Value(), c.mark);
  }
}

TEST_F(AdventureQuestFormTest, TheFormClosesOnTheTickOnceItsQuestExpiresOrGoes) {
  GiveQuest(test::kPerTaskQuest);
  const base::DateTime now = Now();
  // With the close time 10 seconds ahead, the tick at 5 leaves the form open and the one at 10
  // closes it, so the limit itself counts as expired.
  EditQuest(
      [&](AdventureQuest& quest) { quest.WillBeClosedAt = now + base::TimeSpan::FromSeconds(10); });
  Open(Tab::Info);
  TickAt(now + base::TimeSpan::FromSeconds(5));
  EXPECT_TRUE(navigation->IsOpened());
  TickAt(now + base::TimeSpan::FromSeconds(10));
  EXPECT_FALSE(navigation->IsOpened()) << "closing at exactly the quest's close time";
}

TEST_F(AdventureQuestFormTest, AQuestWithoutACloseTimeNeverClosesTheFormOnTheTick) {
  GiveQuest(test::kPerTaskQuest);
  Open(Tab::Info);
  // The quest is used as given, with no close time written, and even five hours later the tick
  // must leave the form open.
  TickAt(Now() + base::TimeSpan::FromHours(5));
  EXPECT_TRUE(navigation->IsOpened());
}

TEST_F(AdventureQuestFormTest, AGoneQuestClosesTheFormOnceTheTickIsOn) {
  GiveQuest(test::kPerTaskQuest);
  const base::DateTime now = Now();
  // The close time is an hour away and the tick comes after one second, so only the missing quest
  // can be the cause of the closing.
  EditQuest(
      [&](AdventureQuest& quest) { quest.WillBeClosedAt = now + base::TimeSpan::FromHours(1); });
  Open(Tab::Info);
  // The quest is removed from the data itself, and the event is queued by hand because a direct
  // clear does not go through the wrapper.
  Edit([](CompositeModel& model) {
    model.User().Data()->AdventureQuests->All.clear();
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  TickAt(now + base::TimeSpan::FromSeconds(1));
  EXPECT_FALSE(navigation->IsOpened());
}

TEST_F(AdventureQuestFormTest, TheInfoTabListsTheMissingItemsInTaskOrder) {
  GiveQuest(test::kOneRewardQuest);
  const auto info = std::make_shared<AdventureQuestInfoTabViewModel>();
  // The tab is used alone, with ids but a null callback.
  info->Set(giverId, sectorId, nullptr);
  info->Enable();
  Frame();
  // Reads the cells afresh on each call, so the same helper serves before and after a delivery.
  auto types = [&] {
    std::vector<int32_t> ids;
    for (const auto& cell : info->RequiredItems) ids.push_back(cell->TypeId.Value());
    return ids;
  };
  // One cell per missing task item: two lines of logs, type 3, then the stone, type 6. Equal types
  // are not merged.
  EXPECT_EQ(types(), (std::vector<int32_t>{3, 3, 6}));
  EXPECT_EQ(info->RequiredItems.At(2)->Tooltip.Value().Header, "[item.stone.name]");
  EXPECT_FALSE(info->IsTasksCompleted.Value());
  EXPECT_FALSE(info->IsMoreDetailsVisibility.Value()) << "the factions form hands no callback";
  // Without a callback the call must simply return.
  info->MoreDetails();
  EXPECT_EQ(info->FactionType.Value(), 0);

  // The tab is not enabled again, so the list has to follow the storage by itself.
  Supply(0, test::kLogs, 4);
  EXPECT_EQ(types(), (std::vector<int32_t>{6})) << "both logs lines read the first logs slot";
  Supply(2, test::kStone, 2);
  // Slot 1 was never filled: the logs in slot 0 serve both lines, and the stone completes the
  // rest.
  EXPECT_TRUE(info->IsTasksCompleted.Value());
  info->Disable();
}

TEST_F(AdventureQuestFormTest, AnInfoTabWithoutIdsShowsNothing) {
  const auto info = std::make_shared<AdventureQuestInfoTabViewModel>();
  // With neither giver nor sector there is no quest to look up, and the giver's name stays unset
  // instead of becoming an empty text.
  info->Set(std::nullopt, std::nullopt, nullptr);
  info->Enable();
  Frame();
  EXPECT_EQ(info->RequiredItems.Count(), 0);
  EXPECT_EQ(info->GiverName.Value(), std::nullopt);
  // TearDown disables only the form member, so a tab made inside a test has to be disabled there.
  info->Disable();
}

}  // namespace
}  // namespace game
