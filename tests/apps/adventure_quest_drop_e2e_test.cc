// The adventure-quest form in the assembled client signed in to the stand-in, beside the envoy:
// the carried pine logs dropped from the tasks tab's inventory on the task's cell complete the
// task, and an item of another type dropped there moves nothing; with no room left in the pockets
// and backpack, the task's and the quest's claims are refused with the notice and sent nowhere;
// put-all and a drop whose poll the server refused once are carried by the next poll.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/view_models/common/top_game_notification.h"
#include "support/adventure_quest_form_fixture.h"
#include "support/stand_in_goals.h"

namespace game::test {
namespace {

constexpr int32_t kAdventureDropFault = 8;

class AdventureQuestDropE2eTest : public AdventureQuestFormFixture {
 protected:
  void TearDown() override {
    if (_listening) {
      if (auto notifications = core::App::Get<IGameNotificationService>()) {
        notifications->UnregisterCallback();
      }
    }
    AdventureQuestFormFixture::TearDown();
  }

  // The top notices queued from now on, by their text.
  void ListenForNotices() {
    auto notifications = core::App::Get<IGameNotificationService>();
    ASSERT_TRUE(notifications);
    notifications->RegisterEnqueueCallback(
        [this](const std::shared_ptr<const IGameNotification>& notification) {
          if (const auto* top = dynamic_cast<const TopGameNotification*>(notification.get())) {
            notices.push_back(top->Message());
          }
        });
    _listening = true;
  }

  // The envoy's quest asked for, the hero moved beside the envoy and the form opened there at
  // its tasks tab.
  AdventureQuestFormViewModel* OpenBesideTheEnvoy() {
    if (!AskTheEnvoysQuest() || !MoveBesideTheEnvoy()) return nullptr;
    return OpenForm(AdventureQuestFormNavigation::Tab::Tasks);
  }

  // The first pocket or backpack cell holding the item type (or another type when `other`).
  static std::shared_ptr<IntractableInventoryItemViewModel> Carried(InventoryViewModel& inventory,
                                                                    int32_t type, bool other) {
    for (auto* cells : {&inventory.PocketItems, &inventory.BackpackItems}) {
      for (int32_t i = 0; i < cells->Count(); ++i) {
        auto cell = cells->At(i);
        if (!cell || cell->Count.Value() <= 0 || cell->ItemTypeId->Value() <= 0) continue;
        if ((cell->ItemTypeId->Value() == type) != other) return cell;
      }
    }
    return nullptr;
  }

  // The task supplied by `supply` while the poll that carries its moves is refused once: the
  // stand-in takes none of them (the items where they were, the task unsupplied there), the
  // client keeps them queued and the next poll carries them, after which both sides agree.
  void SuppliedOverARefusedPoll(
      const std::function<void(AdventureQuestFormViewModel&,
                               AdventureQuestMultiTaskItemViewModel&)>& supply) {
    AdventureQuestFormViewModel* form = OpenBesideTheEnvoy();
    ASSERT_NE(form, nullptr);
    auto& tasks = *form->TasksTab->ActualTasks;
    ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.MultiTaskItems.Count() == 1; }));
    auto cell = tasks.MultiTaskItems.At(0);
    ASSERT_FALSE(cell->IsCompleted.Value());
    ASSERT_TRUE(run.FullRefresh());
    const std::string inventoryBefore = StandInInventoryJson(run);
    const std::string scenesBefore = StandInScenesJson(run);
    ASSERT_FALSE(inventoryBefore.empty());

    run.game.ScriptFault("AutoRefresh", kAdventureDropFault, "Refused for the test.");
    supply(*form, *cell);
    ASSERT_TRUE(run.RunFramesUntil([&] { return cell->IsCompleted.Value(); }))
        << "the client shows the supply at once";
    ASSERT_TRUE(TicksUntil([&] {
      return run.logs.CountStartingWith("AutoRefresh: ERROR, Refused for the test.") == 1;
    }));
    EXPECT_EQ(StandInInventoryJson(run), inventoryBefore) << "the refused poll moved nothing";
    EXPECT_EQ(StandInScenesJson(run), scenesBefore);
    EXPECT_TRUE(cell->IsCompleted.Value()) << "the client keeps its queued moves";

    // A failed poll pauses the player's polling: the next one, past the pause, carries the kept
    // moves and the stand-in takes the supply.
    run.Advance(std::chrono::milliseconds(AutoRefresh::RetryTimeoutMs));
    ASSERT_TRUE(TicksUntil([&] { return StandInInventoryJson(run) != inventoryBefore; }))
        << "the stand-in took the supply";
    EXPECT_EQ(run.SectionDifference("aq", {"aq.n", "fc.r"}), "");
    EXPECT_EQ(run.SectionDifference("in"), "");
    EXPECT_TRUE(cell->IsCompleted.Value());
    EXPECT_TRUE(form->HasReward.Value());
    CloseForm();
  }

  std::vector<std::string> notices;

 private:
  bool _listening = false;
};

TEST_F(AdventureQuestDropE2eTest, TheCarriedStackDroppedOnTheTasksCellCompletesIt) {
  AdventureQuestFormViewModel* form = OpenBesideTheEnvoy();
  ASSERT_NE(form, nullptr);
  auto& tasks = *form->TasksTab->ActualTasks;
  auto& inventory = *form->TasksTab->Inventory;
  ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.MultiTaskItems.Count() == 1; }));
  auto cell = tasks.MultiTaskItems.At(0);
  const int32_t type = cell->ItemTypeId->Value();
  ASSERT_GT(type, 0);
  ASSERT_FALSE(cell->IsCompleted.Value());
  std::shared_ptr<IntractableInventoryItemViewModel> logs;
  std::shared_ptr<IntractableInventoryItemViewModel> other;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    logs = Carried(inventory, type, false);
    other = Carried(inventory, type, true);
    return logs && other;
  })) << "the hero carries the task's item and another";

  // An item of another type is refused by the cell: nothing moves.
  cell->OnDrop(other->Location());
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(cell->Count.Value(), 0);
  EXPECT_FALSE(cell->IsCompleted.Value());

  cell->OnDrop(logs->Location());
  ASSERT_TRUE(run.RunFramesUntil([&] { return cell->IsCompleted.Value(); }))
      << "the dropped pine logs reached the envoy; the cell holds " << cell->Count.Value();
  EXPECT_EQ(cell->Count.Value(), cell->RequiredCount.Value());
  EXPECT_FALSE(cell->NotEnough.Value());
  EXPECT_TRUE(run.RunFramesUntil([&] { return form->HasReward.Value(); }));
  // The supply reaches the server with the next poll, and both sides hold the same items.
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(run.SectionDifference("in"), "");
  EXPECT_TRUE(cell->IsCompleted.Value());
  CloseForm();
}

TEST_F(AdventureQuestDropE2eTest, ClaimsWhoseRewardDoesNotFitAreRefusedWithTheNotice) {
  AdventureQuestFormViewModel* form = OpenBesideTheEnvoy();
  ASSERT_NE(form, nullptr);
  auto& tasks = *form->TasksTab->ActualTasks;
  ASSERT_TRUE(run.RunFramesUntil([&] { return tasks.MultiTaskItems.Count() == 1; }));
  auto cell = tasks.MultiTaskItems.At(0);
  form->TasksTab->OnPutAllClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return cell->IsCompleted.Value(); }));
  ASSERT_TRUE(run.FullRefresh());

  // The delivery freed the logs' slot; the hero then fills every slot (as another device did).
  KeepCarriedSlotsFull(run);
  ASSERT_TRUE(run.FullRefresh());
  ASSERT_TRUE(run.RunFramesUntil([&] { return cell->CanClaimReward.Value(); }));
  ListenForNotices();
  const std::string notice = core::App::Get<core::ILocalization>()->Localize(
      AdventureQuestActualTasksViewModel::NotEnoughSpaceKey);
  ASSERT_FALSE(notice.empty());

  cell->ClaimReward();
  tasks.ClaimReward();
  EXPECT_EQ(notices, (std::vector<std::string>{notice, notice})) << "one notice a claim";
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_TRUE(run.game.Requests("AdventureQuests.ClaimTaskReward").empty());
  EXPECT_TRUE(run.game.Requests("AdventureQuests.ClaimTotalReward").empty());
  EXPECT_FALSE(cell->IsRewardClaimed.Value());
  EXPECT_FALSE(tasks.IsRewardClaimed.Value());
  EXPECT_TRUE(form->HasReward.Value()) << "the rewards wait for room";
  EXPECT_EQ(run.SectionDifference("aq", {"aq.n", "fc.r"}), "");
  CloseForm();
}

TEST_F(AdventureQuestDropE2eTest, PutAllWhosePollTheServerRefusedOnceIsTakenByTheNextPoll) {
  SuppliedOverARefusedPoll(
      [](AdventureQuestFormViewModel& form, AdventureQuestMultiTaskItemViewModel&) {
        form.TasksTab->OnPutAllClick();
      });
}

TEST_F(AdventureQuestDropE2eTest, ADropWhosePollTheServerRefusedOnceIsTakenByTheNextPoll) {
  SuppliedOverARefusedPoll(
      [this](AdventureQuestFormViewModel& form, AdventureQuestMultiTaskItemViewModel& cell) {
        std::shared_ptr<IntractableInventoryItemViewModel> logs;
        ASSERT_TRUE(run.RunFramesUntil([&] {
          logs = Carried(*form.TasksTab->Inventory, cell.ItemTypeId->Value(), false);
          return logs != nullptr;
        }));
        cell.OnDrop(logs->Location());
      });
}

}  // namespace
}  // namespace game::test
