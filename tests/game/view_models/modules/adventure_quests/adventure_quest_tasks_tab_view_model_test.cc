// The tasks tab over the envoy's quests: the cells of the two quest shapes with their rewards and
// claim states, the drops that supply only what is missing into the item's own slot, put all and
// the claims with their space test, guard and hand-over.

#include "game/view_models/modules/adventure_quests/adventure_quest_tasks_tab_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/top_game_notification.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/view_models/adventure_quest_screen_fixture.h"

namespace game {
namespace {

using TaskClaimNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ClaimAdventureQuestTaskRewardIn>,
                               FamilyCmdOutput<UserCmdFamily, void>>;
using TotalClaimNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ClaimAdventureQuestTotalRewardIn>,
                               FamilyCmdOutput<UserCmdFamily, void>>;

// Each ends the request; its input is dropped, which marks it answered.
template <class TNetwork>
void Refuse(TNetwork& request) {
  request.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  request.Finished();
  // TearDown refuses any recorded request whose input is still set, so this reset keeps an
  // answered one from being ended twice. A test that wants to read the input has to do so before
  // it calls Refuse or Succeed.
  request.input.reset();
}
void Succeed(TotalClaimNetwork& request) {
  request.Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, void>>(UserResponseDto<void>()));
  request.Finished();
  request.input.reset();
}

// Base of the tab's tests. It sorts the requests the tab sends into two lists, opens the tab on a
// quest of a chosen type, and reads the stacks, toasts and completions that follow. A test answers
// a claim itself with Refuse or Succeed; claims left open are refused in TearDown.
class AdventureQuestTasksTest : public test::AdventureQuestScreenFixture {
 protected:
  explicit AdventureQuestTasksTest(bool oneRewardTotal = true)
      : AdventureQuestScreenFixture(oneRewardTotal) {
    // Each RecordGameCmd gives back something only when the order is of its list's kind, so the
    // lists are tried in turn. An order that neither takes fails the test.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, taskClaims)) return made;
      if (auto made = test::RecordGameCmd(order, totalClaims)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      // The sender still gets a command object after the failure. It is in neither list, so
      // TearDown does not touch it.
      return std::make_shared<TaskClaimNetwork>(nullptr);
    };
  }
  void TearDown() override {
    // Open claims are ended first, while the tab and the base fixture still exist. The tab goes
    // next and the base fixture last.
    for (const auto& request : taskClaims) {
      if (request->input) Refuse(*request);
    }
    for (const auto& request : totalClaims) {
      if (request->input) Refuse(*request);
    }
    // The tab is null when a test never opened one or has already dropped it.
    if (tab) tab->Disable();
    tab.reset();
    AdventureQuestScreenFixture::TearDown();
  }
  // The tab of a new quest of the type, enabled after its Set, as the form does.
  void Open(int32_t typeId) {
    GiveQuest(typeId);
    tab = std::make_shared<AdventureQuestTasksTabViewModel>();
    std::shared_ptr<SceneObjectPlace> place;
    {
      // The guard ends with this block, so the test holds no read access while the tab is set and
      // enabled.
      auto guard = Read();
      const auto player = guard.Model()->User().Scenes()->Sector()->Player();
      // A new place with the player's own coordinates, so the tab is opened from where the player
      // stands.
      place = SceneObjectPlace::Create(player->Place->X(), player->Place->Y());
    }
    // The callback stands for the form's closing: the tests read completions to see whether the
    // tab asked for it.
    tab->Set(place, giverId, [this] { ++completions; });
    tab->Enable();
    Frame();
  }
  // The reference belongs to the current tab. A test that calls Open again must fetch it anew,
  // since Open replaces the tab.
  AdventureQuestActualTasksViewModel& Tasks() { return *tab->ActualTasks; }
  // The hand-over quest supplied, then its completion pressed: one claim. Its task pays nothing
  // of its own, so the model takes the claim with no task claimed.
  void StartHandOverClaim() {
    Open(test::kHandOverQuest);
    Supply(0, test::kLogs, 1);
    // A failing ASSERT leaves only this helper, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE before they index totalClaims.
    ASSERT_TRUE(Tasks().CanComplete.Value());
    Tasks().CompleteQuest();
    Frame();
    ASSERT_EQ(totalClaims.size(), 1u);
  }
  // Sums all stacks of the type in the pockets and the backpack. The player may carry some from
  // the start, so tests compare against an earlier reading rather than a fixed number.
  int32_t Carried(InventoryItemTypeId type) {
    auto guard = Read();
    int32_t units = 0;
    for (const auto& [storage, item] :
         guard.Model()->User().Inventory()->PocketsWithBackpack()->Items().Of(type)) {
      units += item->Count();
    }
    return units;
  }
  // Reads one slot of the pockets, without the backpack. An empty slot counts as 0.
  int32_t PocketsCount(int32_t slot) {
    auto guard = Read();
    const auto item = guard.Model()->User().Inventory()->Pockets()->Items().OneAt(slot);
    return item ? item->Count() : 0;
  }
  // Keeps the queue's order and its repeats, and skips notifications of other kinds, so two equal
  // toasts come back as two entries.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (const auto& queued : notifications->Queued()) {
      if (const auto* toast = dynamic_cast<const TopGameNotification*>(queued.get())) {
        texts.push_back(toast->Message());
      }
    }
    return texts;
  }

  std::shared_ptr<AdventureQuestTasksTabViewModel> tab;
  // Calls of the completion callback given to Set, over all tabs the test opened.
  int32_t completions = 0;
  // Both lists are in the order of sending and keep answered requests: after a refusal and a
  // retry, index 0 is the refused claim and index 1 the retry.
  std::vector<std::shared_ptr<TaskClaimNetwork>> taskClaims;
  std::vector<std::shared_ptr<TotalClaimNetwork>> totalClaims;

 private:
  // The queue is built from the IAutoRefresh service during member initialization, after the base
  // fixture's constructor, so that service has to be registered by then. Declared last, the slot
  // is also the first member to go.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(AdventureQuestTasksTest, AOneRewardQuestShowsACellPerRequiredItemAndItsTotalClaim) {
  Open(test::kOneRewardQuest);
  auto& tasks = Tasks();
  EXPECT_TRUE(tasks.HasOneReward.Value());
  EXPECT_TRUE(tasks.HasReward.Value());
  EXPECT_FALSE(tasks.IsFactionQuest.Value());
  EXPECT_EQ(tasks.MultiTaskItems.Count(), 0);
  ASSERT_EQ(tasks.SingleTaskItems.Count(), 3);
  // Pairs of item type and required count. The two log entries stay separate cells, 4 for slot 0
  // and 1 for slot 1, instead of one cell of 5.
  const std::vector<std::pair<int32_t, int32_t>> shown = {{3, 4}, {3, 1}, {6, 2}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tasks.SingleTaskItems.At(i)->ItemTypeId->Value(), shown[i].first) << i;
    EXPECT_EQ(tasks.SingleTaskItems.At(i)->RequiredCount.Value(), shown[i].second) << i;
  }
  EXPECT_EQ(tasks.Reward->ItemTypeId->Value(), 50002);
  EXPECT_EQ(tasks.Reward->Count.Value(), 1);
  EXPECT_FALSE(tasks.CanClaimReward.Value());

  Supply(0, test::kLogs, 4);
  Supply(2, test::kStone, 2);
  EXPECT_FALSE(tasks.CanClaimReward.Value()) << "the slot of the second log is empty";
  Supply(1, test::kLogs, 1);
  EXPECT_TRUE(tasks.CanClaimReward.Value());
  EXPECT_FALSE(tasks.CanComplete.Value()) << "the quest has a total reward item";
  EXPECT_FALSE(tasks.IsRewardClaimed.Value());
}

// The same quests in a world built with the flag off, where the one-reward quest has no total
// reward item.
class AdventureQuestWithoutTotalTest : public AdventureQuestTasksTest {
 protected:
  AdventureQuestWithoutTotalTest() : AdventureQuestTasksTest(false) {}
};

TEST_F(AdventureQuestWithoutTotalTest, AQuestWithoutATotalRewardItemIsCompletedOnceSupplied) {
  Open(test::kOneRewardQuest);
  auto& tasks = Tasks();
  EXPECT_FALSE(tasks.HasReward.Value());
  // Checked before anything is supplied, so that the true value below comes from the three
  // supplies and not from the missing reward alone.
  EXPECT_FALSE(tasks.CanComplete.Value());
  Supply(0, test::kLogs, 4);
  Supply(1, test::kLogs, 1);
  Supply(2, test::kStone, 2);
  EXPECT_TRUE(tasks.CanComplete.Value());
  EXPECT_TRUE(tasks.CanClaimReward.Value()) << "all done and the total not claimed";
}

TEST_F(AdventureQuestTasksTest, ARewardPerTaskQuestShowsATaskCellWithItsRewardsAndClaim) {
  Open(test::kPerTaskQuest);
  auto& tasks = Tasks();
  EXPECT_FALSE(tasks.HasOneReward.Value());
  EXPECT_EQ(tasks.SingleTaskItems.Count(), 0);
  ASSERT_EQ(tasks.MultiTaskItems.Count(), 2);
  // The cells are held across the model change below and read again afterwards, so the test also
  // needs the tab to update a cell in place rather than replace it.
  const auto first = tasks.MultiTaskItems.At(0);
  const auto second = tasks.MultiTaskItems.At(1);
  EXPECT_EQ(first->ItemTypeId->Value(), 3);
  EXPECT_EQ(first->FirstReward->ItemTypeId->Value(), 50001);
  EXPECT_EQ(first->SecondReward->ItemTypeId->Value(), 50002);
  EXPECT_EQ(second->ItemTypeId->Value(), 6);
  EXPECT_EQ(second->FirstReward->Count.Value(), 2);
  // A task reward of one item leaves the second reward cell empty.
  EXPECT_EQ(second->SecondReward->ItemTypeId->Value(), 0);
  EXPECT_EQ(second->SecondReward->Count.Value(), 0);
  EXPECT_FALSE(second->SecondReward->Tooltip.Value().InventoryItemTypeId.has_value());

  // 6 logs are all that task 0 asks for. Its claim opens alone, while task 1 still waits for
  // stone.
  Supply(0, test::kLogs, 6);
  EXPECT_TRUE(first->CanClaimReward.Value());
  EXPECT_FALSE(second->CanClaimReward.Value());
  EXPECT_FALSE(tasks.CanClaimReward.Value()) << "the task rewards are not claimed";

  // The list holds task indexes. Writing the field raises no event by itself, so the test enqueues
  // OnChanged. Task 1 never got its stone, yet its index in the list is enough for the total to
  // become claimable.
  Edit([](CompositeModel& model) {
    model.User().AdventureQuests()->All().back()->ClaimedTasksRewards = std::vector<int32_t>{0, 1};
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_TRUE(first->IsRewardClaimed.Value());
  EXPECT_FALSE(first->CanClaimReward.Value());
  EXPECT_TRUE(tasks.CanClaimReward.Value()) << "every task claimed, the total is not";
  EXPECT_FALSE(tasks.CanComplete.Value());
}

// For a type the task requires, the expected move is the smaller of the stack and what is missing.
// A task of 6 that holds 4 takes 2 from a stack of 10, which leaves 8 in the pockets and 6 with
// the giver. A stack of 1 moves whole.
TEST_F(AdventureQuestTasksTest, ADropSuppliesOnlyWhatIsMissingIntoTheItemsOwnSlot) {
  struct Case {
    std::string name;
    int32_t questType;
    InventoryItemTypeId dragged;
    int32_t stack;
    int32_t supplied;  // already at the target slot
    int32_t targetSlot;
    // Units expected to leave the pockets; 0 when the task is full or no task wants the type.
    int32_t moved;
  };
  const std::vector<Case> cases = {
      {"10 on a task of 6 holding 4", test::kPerTaskQuest, test::kLogs, 10, 4, 0, 2},
      {"a stack of 1", test::kPerTaskQuest, test::kLogs, 1, 4, 0, 1},
      {"a full task: nothing moves", test::kPerTaskQuest, test::kLogs, 3, 6, 0, 0},
      {"a type no task requires", test::kPerTaskQuest, test::kCheese, 3, 0, 0, 0},
      {"the second item of a task goes to its own slot", test::kOneRewardQuest, test::kStone, 5, 0,
       2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Open replaces the tab, and TearDown disables just the last one, so each earlier tab is
    // disabled here.
    if (tab) tab->Disable();
    Open(c.questType);
    // Clears what the previous case left with the giver: the first ends with 6 logs in slot 0, and
    // the second has to start from 4.
    EmptyGiver();
    if (c.supplied > 0) Supply(c.targetSlot, c.dragged, c.supplied);
    const int32_t from = FreePocketsSlot();
    Carry(from, c.dragged, c.stack);
    tab->MoveItemTo(PocketsAt(from), GiverAt(c.targetSlot));
    Frame();
    EXPECT_EQ(PocketsCount(from), c.stack - c.moved);
    EXPECT_EQ(GiverCount(c.targetSlot), c.supplied + c.moved);
    // The cell's double click sends the same way.
    if (PocketsCount(from) > 0) {
      // Takes away the rest of the stack so that it does not carry over into the next case. The
      // count is tested first because OneAt finds nothing in an emptied slot, as after the stack
      // of 1, and its result is dereferenced here.
      Edit([&](CompositeModel& model) {
        auto pockets = model.User().Inventory()->Pockets();
        (void)pockets->Remove(*pockets->Items().OneAt(from));
      });
      Frame();
    }
  }
}

TEST_F(AdventureQuestTasksTest, ADropOntoThePocketsAsksForTheWholeStackAtThatSlot) {
  Open(test::kPerTaskQuest);
  Supply(0, test::kLogs, 5);
  const int32_t to = FreePocketsSlot();
  // The move is a preliminary action at the time the test's normalizer answers, which lies
  // before the player's normalization time: that is set back.
  Edit([](CompositeModel& model) { model.User().Data()->NormalizationTime = base::DateTime(); });
  // In this direction nothing is cut to a task's need: all 5 logs leave the giver and land in the
  // chosen slot.
  tab->MoveItemTo(GiverAt(0), PocketsAt(to));
  Frame();
  EXPECT_TRUE(errors->Reports().empty()) << "the giver lets the supplied stack go back";
  EXPECT_EQ(GiverCount(0), 0);
  EXPECT_EQ(PocketsCount(to), 5);
}

TEST_F(AdventureQuestTasksTest, PutAllIsOfferedWhileAMissingTypeIsCarried) {
  Open(test::kPerTaskQuest);
  Supply(0, test::kLogs, 6);
  // The logs are complete, so only stone is missing. Whether the player starts with stone is read
  // from the model and not assumed.
  EXPECT_EQ(tab->Inventory->CanPutAll.Value(), Carried(test::kStone) > 0);
  EXPECT_TRUE(tab->Inventory->ShowPutAll.Value());
  // 3 stones are fewer than the 5 required, and that is enough for the offer.
  Carry(FreePocketsSlot(), test::kStone, 3);
  EXPECT_TRUE(tab->Inventory->CanPutAll.Value());
  Supply(1, test::kStone, 5);
  EXPECT_FALSE(tab->Inventory->CanPutAll.Value()) << "nothing is missing";
}

TEST_F(AdventureQuestTasksTest, PutAllSuppliesTheMissingItemsFromThePockets) {
  Open(test::kPerTaskQuest);
  Supply(0, test::kLogs, 6);
  Supply(1, test::kStone, 2);
  Carry(FreePocketsSlot(), test::kStone, 10);
  // Read after Carry, so it includes any stone the player had before. The giver holds 2 of 5, and
  // just the missing 3 may leave this total.
  const int32_t carried = Carried(test::kStone);
  tab->OnPutAllClick();
  Frame();
  EXPECT_EQ(GiverCount(1), 5);
  EXPECT_EQ(Carried(test::kStone), carried - 3);
}

TEST_F(AdventureQuestTasksTest, ATaskClaimIsSentOncePerTapUntilItFinishes) {
  Open(test::kPerTaskQuest);
  Supply(0, test::kLogs, 6);
  const auto cell = Tasks().MultiTaskItems.At(0);
  // Both taps come before the next Frame, so the guard cannot wait for a frame to take effect.
  cell->ClaimReward();
  cell->ClaimReward();
  Frame();
  ASSERT_EQ(taskClaims.size(), 1u) << "the second tap is ignored while the claim runs";
  // The input is read here because Refuse drops it below.
  EXPECT_EQ(taskClaims[0]->input->ServerMethod, "AdventureQuests.ClaimTaskReward");
  EXPECT_EQ(taskClaims[0]->input->Value.Value.QuestId, 1);
  EXPECT_EQ(taskClaims[0]->input->Value.Value.TaskIndex, 0);
  // The refusal leaves the reward unclaimed, so the same cell can send a second request.
  Refuse(*taskClaims[0]);
  Frame();
  cell->ClaimReward();
  Frame();
  EXPECT_EQ(taskClaims.size(), 2u) << "a finished claim frees the button";
}

TEST_F(AdventureQuestTasksTest, AClaimWhoseRewardDoesNotFitSendsNothingAndSaysSo) {
  Open(test::kUnfitQuest);
  Supply(0, test::kLogs, 1);
  Tasks().MultiTaskItems.At(0)->ClaimReward();
  // The total can be claimed once the task rewards are, so task 0 is marked as claimed to bring
  // the second claim as far as its space test.
  Edit([](CompositeModel& model) {
    model.User().AdventureQuests()->All().back()->ClaimedTasksRewards = std::vector<int32_t>{0};
  });
  Tasks().ClaimReward();
  Frame();
  EXPECT_TRUE(taskClaims.empty());
  EXPECT_TRUE(totalClaims.empty());
  const std::string notice =
      "[l10n:notification/adventure-quest-form/tasks/cant-claim-reward#label]";
  // One notice for each of the two attempts, the task's and the total's; equal texts are not
  // merged.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{notice, notice}));
}

TEST_F(AdventureQuestTasksTest, TheTotalClaimOfAQuestWithANextGiverClosesTheFormOnSuccessOnly) {
  ASSERT_NO_FATAL_FAILURE(StartHandOverClaim());
  // Also guards the reads of the input below, which would otherwise go through a null pointer.
  ASSERT_TRUE(totalClaims[0]->input) << "the model let the claim go";
  Tasks().CompleteQuest();
  Frame();
  EXPECT_EQ(totalClaims.size(), 1u) << "a second tap while the claim runs sends nothing";
  EXPECT_EQ(totalClaims[0]->input->ServerMethod, "AdventureQuests.ClaimTotalReward");
  Refuse(*totalClaims[0]);
  Frame();
  // The callback hangs on success and not on the end of the request: Refuse finishes the claim
  // too, and nothing closes.
  EXPECT_EQ(completions, 0);
  Tasks().CompleteQuest();
  Frame();
  ASSERT_EQ(totalClaims.size(), 2u);
  Succeed(*totalClaims[1]);
  Frame();
  EXPECT_EQ(completions, 1);
  const auto events = sound->Events();
  // Searched for rather than compared with the whole list, since other sounds may have been
  // recorded as well.
  EXPECT_NE(std::find(events.begin(), events.end(),
                      std::make_pair(SoundEventId::QuestCompleted, std::optional<int32_t>())),
            events.end());
}

TEST_F(AdventureQuestTasksTest, AClaimThatSucceedsAfterTheTabClosedClosesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartHandOverClaim());
  // The tab closes while the claim is under way. The request lives on in totalClaims and can still
  // be answered.
  tab->Disable();
  Succeed(*totalClaims[0]);
  Frame();
  EXPECT_EQ(completions, 0);
  // Dropped here so that TearDown does not disable the tab a second time.
  tab.reset();
}

// A selected cell reduced to its location. It names no item type, so the tab has to look the type
// up through that location.
class SelectedQuestItemCell final : public IInventoryItem {
 public:
  explicit SelectedQuestItemCell(std::shared_ptr<IItemLocation> location)
      : _location(std::move(location)) {}
  std::shared_ptr<IItemLocation> Location() const override { return _location; }
  bool Selected() const override { return true; }
  void SetSelected(bool) override {}

 private:
  std::shared_ptr<IItemLocation> _location;
};

TEST_F(AdventureQuestTasksTest, TheSelectedItemHighlightsTheCellsOfItsTypeUntilCleared) {
  Open(test::kOneRewardQuest);
  const int32_t logs = FreePocketsSlot();
  Carry(logs, test::kLogs, 2);
  // Reads the cells anew on each call, one mark per cell in their order.
  auto highlights = [&] {
    std::vector<bool> marks;
    for (const auto& cell : Tasks().SingleTaskItems) marks.push_back(cell->IsHighlight.Value());
    return marks;
  };
  Tasks().HighlightCorrectItem(std::make_shared<SelectedQuestItemCell>(PocketsAt(logs)));
  // The marks are there without a Frame. Both log cells light up, whatever their counts, and the
  // stone cell does not.
  EXPECT_EQ(highlights(), (std::vector<bool>{true, true, false}));
  Tasks().HighlightCorrectItem(nullptr);
  EXPECT_EQ(highlights(), (std::vector<bool>{false, false, false}));
}

TEST_F(AdventureQuestTasksTest, AQuestWithACloseTimeCountsDownToIt) {
  Open(test::kPerTaskQuest);
  EXPECT_FALSE(Tasks().ExpirationTimer->IsEnabled.Value()) << "no close time, no countdown";
  Edit([](CompositeModel& model) {
    auto& quest = *model.User().AdventureQuests()->All().back();
    // Two hours ahead by the model's own clock, which is the normalization time and not the wall
    // clock.
    quest.WillBeClosedAt = model.User().Normalization()->Time() + base::TimeSpan::FromHours(2);
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  EXPECT_TRUE(Tasks().ExpirationTimer->IsEnabled.Value());
  // The exact text depends on the time left, so the test asks only for some text.
  EXPECT_FALSE(Tasks().ExpirationTimer->Time.Value().value_or("").empty());
}

}  // namespace
}  // namespace game
