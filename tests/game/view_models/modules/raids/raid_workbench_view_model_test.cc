// The thief's table's craft tab over a player in the bed's sector: the PvP switch (its warning,
// its countdown, one command per press, the model's state after a refusal) and the moves onto the
// table (a stored chest sent between store slots as a move, anything but a chest ignored), and the
// upgrade tab's bonus by the next level.

#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "support/pvp_chest_bed.h"
#include "support/scene_cmd_fixture.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/thiefs_table_fixture.h"

namespace game {
namespace {

// The table's storage in the sector. TableSlot and TableHoldsAt both use it, so a move's target
// and the check after it mean the same place.
constexpr int32_t kTableStorage = 20;

// A test that needs chests in the pockets assigns pockets before SetUpWorkbench, because signing
// in builds the player from it. Commands to the server stay open in server until the test replies
// or rejects.
class RaidWorkbenchTest : public test::ThiefsTableFixture {
 protected:
  void TearDown() override {
    // Refuses a command the test left open before the screens and the world go. Tests that
    // answered one reset server.network, so that it is not answered again here.
    if (server.Sent()) server.Reject();
    workbench.reset();
    inventory.reset();
    ThiefsTableFixture::TearDown();
  }

  // The argument is the player's raid data as JSON; the default leaves PvP off. A second call in
  // the same test signs in again and replaces both view models.
  void SetUpWorkbench(const std::string& raids = R"({"n":5})") {
    SignInAtTable(/*opened=*/false, 0, test::OrderStatics(), raids);
    inventory = std::make_shared<InventoryViewModel>();
    workbench = std::make_shared<RaidWorkbenchViewModel>();
    // The table and the shared inventory are set before enabling, so that the first refresh
    // already has them.
    workbench->Set(nullptr, test::kBedTable, inventory);
    inventory->Enable();
    workbench->Enable();
    Frame();
  }
  // The table's slot as a cell's location.
  static std::shared_ptr<IItemLocation> TableSlot(int32_t index) {
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(3).SetStorageId(kTableStorage).SetIndex(index);
    return location;
  }
  static std::shared_ptr<IItemLocation> PocketSlot(int32_t index) {
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(7).SetStorageId(1).SetIndex(index);
    return location;
  }
  // Looks into the model itself rather than at the screen, so it also works after the workbench is
  // gone. The edit changes nothing; it is only the way to the model, and the answer is copied out
  // before it ends.
  bool TableHoldsAt(int32_t index) {
    bool held = false;
    Edit([&](CompositeModel& model) {
      const auto* table =
          model.User().Scenes()->Sector()->Inventory()->RequiredStorage(kTableStorage).get();
      held = table->Items().OneAt(index) != nullptr;
    });
    return held;
  }

  bool PocketHoldsAt(int32_t index) {
    bool held = false;
    Edit([&](CompositeModel& model) {
      held = model.User().Inventory()->Pockets()->Items().OneAt(index) != nullptr;
    });
    return held;
  }

  std::shared_ptr<InventoryViewModel> inventory;
  std::shared_ptr<RaidWorkbenchViewModel> workbench;
  // Built from the base fixture's factory when the fixture is constructed, so the factory has to
  // exist by then and not only from SetUp on.
  test::SceneCmdServer<void> server{*factory};
};

TEST_F(RaidWorkbenchTest, TheSwitchShowsTheAskedStateAtOnceAndTheModelsAfterARefusal) {
  SetUpWorkbench();
  EXPECT_FALSE(workbench->IsPvpOn.Value());
  EXPECT_EQ(workbench->PvpStateWarning.Value(), "[l10n:workbench/pvp/pvp-off#description]");
  workbench->OnPvpOnClick();
  workbench->OnPvpOnClick();
  // Read before any frame: the switch shows the asked state without waiting for the command to go
  // out.
  EXPECT_TRUE(workbench->IsPvpOn.Value());
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Raids.EnablePvp");
  EXPECT_EQ(test::OrdersTagged(*factory, "EnablePvp"), 1u) << "one switch at a time";
  server.Reject();
  // Drops the answered command, so that TearDown does not refuse it a second time.
  server.network.reset();
  Frame();
  EXPECT_FALSE(workbench->IsPvpOn.Value()) << "the refused switch shows the model again";
}

// The screen is released while its command is still open. Both outcomes are tried, since a refusal
// and a success each come back to a view model that is no longer there, and the model must still
// end up right.
TEST_F(RaidWorkbenchTest, ASwitchOrPutFinishingAfterTheScreenWentTouchesNothingOfIt) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    SetUpWorkbench();
    workbench->OnPvpOnClick();
    Frame();
    ASSERT_TRUE(server.Sent());
    workbench->Disable();
    workbench.reset();
    if (ok) {
      server.Reply();
    } else {
      server.Reject();
    }
    server.network.reset();
    Frame();
    // Starts as the opposite of what is expected, so the check cannot pass unless the edit really
    // read the model.
    bool enabled = !ok;
    Edit([&](CompositeModel& model) { enabled = model.User().Raids()->Enabled(); });
    EXPECT_EQ(enabled, ok) << "the model's own outcome";
  }

  pockets = R"({"i":1,"y":1,"t":[{"i":0,"m":4}],"s":{)" + test::OrderChest(4) + "}}";
  SetUpWorkbench();
  // No frame runs between the press and the release of the screen, so the put is still waiting
  // when the workbench goes.
  workbench->OnPutAllClick();
  workbench->Disable();
  workbench.reset();
  Frame();
  EXPECT_TRUE(TableHoldsAt(11)) << "the put still lands";
}

TEST_F(RaidWorkbenchTest, WhilePvpMayNotBeSwitchedOffTheWarningCountsDown) {
  // The end of the time in which PvP cannot be switched off, given to the player's data in Unix
  // milliseconds.
  const auto until = test::kOrderNow + base::TimeSpan::FromMinutes(5);
  SetUpWorkbench(R"({"n":5,"f":true,"v":)" + std::to_string(until.ToUnixTimeMilliseconds()) + "}");
  EXPECT_TRUE(workbench->IsPvpOn.Value());
  EXPECT_EQ(workbench->PvpStateWarning.Value(), "[l10n:workbench/pvp/pvp-on-timeout#description]");
  EXPECT_TRUE(workbench->StateChangeTime->IsEnabled.Value());
  // 5 minutes are 300 seconds, so 305 go past the end; the frame after them lets the warning
  // change to the plain one.
  TickAfter(305);
  Frame();
  EXPECT_EQ(workbench->PvpStateWarning.Value(), "[l10n:workbench/pvp/pvp-on#description]");
}

// Reports' messages, in order.
std::vector<std::string> Messages(const core::test::RecordingLogicCmdErrorService& errors) {
  std::vector<std::string> messages;
  for (const auto& report : errors.Reports()) {
    // A stored exception can only be read by throwing it again. One that is not a std::exception
    // is not caught here and fails the test.
    try {
      std::rethrow_exception(report.exception);
    } catch (const std::exception& e) {
      messages.emplace_back(e.what());
    }
  }
  return messages;
}

// Tells three results apart: an ignored item leaves neither a report nor an order, a move is
// refused by the model and leaves a report, and a put would have left an order for the server.
TEST_F(RaidWorkbenchTest, AChestBetweenStoreSlotsIsAMoveAndAnythingElseStays) {
  SetUpWorkbench();
  workbench->MoveItemTo(TableSlot(0), TableSlot(11));  // the stone
  Frame();
  EXPECT_TRUE(Messages(*errors).empty()) << "nothing was sent";
  EXPECT_TRUE(TableHoldsAt(0));
  EXPECT_FALSE(TableHoldsAt(11));
  EXPECT_EQ(factory->Orders().size(), 0u);

  // The stored chest goes as a move, not a put (the model's own rule then keeps it in place).
  workbench->MoveItemTo(TableSlot(10), TableSlot(11));
  Frame();
  const auto messages = Messages(*errors);
  // Stops the test here if there is no report, since the first message is read next.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Couldn't move to thief's table"), std::string::npos) << messages[0];
  EXPECT_EQ(factory->Orders().size(), 0u) << "no put went to the server";
}

// OnPutAllClick is called although CanPutAll is false, so the limit on the slots comes from the
// handler and the model. With two chests and slot 11 as the only usable one, the first chest goes
// and the second stays.
TEST_F(RaidWorkbenchTest, PutAllPutsEachChestOnceIntoAFreeSlotWhileContentLiesOnTheTable) {
  // Two chests in the pockets; the table holds a stone on a regular slot and one free store slot.
  pockets = R"({"i":1,"y":1,"t":[{"i":0,"m":4},{"i":1,"m":5}],"s":{)" + test::OrderChest(4) + "," +
            test::OrderChest(5) + "}}";
  SetUpWorkbench();
  EXPECT_FALSE(inventory->CanPutAll.Value()) << "content lies on the table";
  workbench->OnPutAllClick();
  Frame();
  EXPECT_TRUE(TableHoldsAt(11)) << "the free store slot took one";
  EXPECT_FALSE(TableHoldsAt(12)) << "the open slot takes none while content lies there";
  EXPECT_FALSE(PocketHoldsAt(0)) << "the first chest went";
  EXPECT_TRUE(PocketHoldsAt(1)) << "the second found no free slot and stayed";
}

TEST_F(RaidWorkbenchTest, AMoveOrPutAllPressWhileItsMovesWaitIsIgnored) {
  // Two chests in the pockets; the table has one free store slot, 11.
  pockets = R"({"i":1,"y":1,"t":[{"i":0,"m":4},{"i":1,"m":5}],"s":{)" + test::OrderChest(4) + "," +
            test::OrderChest(5) + "}}";
  // Both ways of putting a chest on the table go through the same steps, so they must share the
  // rule that a press is ignored while earlier moves wait.
  struct Case {
    const char* name;
    std::function<void(RaidWorkbenchViewModel&)> press;
  };
  const Case cases[] = {
      {"a drag onto a store slot",
       [](RaidWorkbenchViewModel& bench) { bench.MoveItemTo(PocketSlot(0), TableSlot(11)); }},
      {"put all", [](RaidWorkbenchViewModel& bench) { bench.OnPutAllClick(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Signs in again for each case, so both chests are back in the pockets and slot 11 is free.
    SetUpWorkbench();
    // The PvP switch holds the player's command queue: the put's moves wait behind it.
    workbench->OnPvpOnClick();
    Frame();
    ASSERT_TRUE(server.Sent());
    // Reports may remain from the case before, so later checks compare with this count instead of
    // zero.
    const size_t reports = errors->Reports().size();
    c.press(*workbench);
    // If this press were sent, the drag would ask for the chest in pocket 0 after it had gone, and
    // put all would try the pockets once more.
    c.press(*workbench);
    EXPECT_TRUE(PocketHoldsAt(0)) << "the moves wait";
    // The reply ends the switch, and the frame below then runs the moves that waited behind it.
    server.Reply();
    server.network.reset();
    Frame();
    EXPECT_TRUE(TableHoldsAt(11)) << "the first press's put";
    EXPECT_FALSE(PocketHoldsAt(0));
    EXPECT_TRUE(PocketHoldsAt(1)) << "the second press sent nothing";
    EXPECT_EQ(errors->Reports().size(), reports) << "no second put of a gone chest";

    // Once the moves have run, the next press is sent (and refused by the model's rule).
    workbench->MoveItemTo(TableSlot(10), TableSlot(11));
    Frame();
    ASSERT_EQ(errors->Reports().size(), reports + 1);
    EXPECT_NE(Messages(*errors).back().find("to thief's table"), std::string::npos)
        << Messages(*errors).back();
  }
}

// The kind of bonus follows the value: a fraction is a speed boost shown in percent, 0.5 as
// "+50%", while 1 is shown as a number of additional slots.
TEST_F(RaidWorkbenchTest, TheUpgradeTabShowsSpeedOrStoreSlotsByTheNextLevel) {
  struct Case {
    std::string bonus;  // the first level's; the second level's is 1
    std::string name;
    std::string current;
  };
  const std::vector<Case> cases = {
      {"0.5", "[l10n:workbench/upgrade/pvp-chest-open-boost#label]", "+50%"},
      {"1", "[l10n:workbench/upgrade/pvp-chest-additional-slot#label]", "+2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bonus);
    // The bonus is part of the statics given at sign-in, so each case signs in anew. The workbench
    // and inventory stay null in this test, which the resets in TearDown allow.
    SignInAtTable(/*opened=*/false, 0, test::OrderStatics(c.bonus));
    auto upgrade = std::make_shared<RaidBenchUpgradeViewModel>();
    upgrade->Set(test::kBedTable, nullptr, [] {});
    upgrade->Enable();
    Frame();
    EXPECT_EQ(upgrade->BonusName.Value(), c.name);
    EXPECT_EQ(upgrade->CurrentBoost.Value(), c.current);
    // Disabled before the next case signs in and replaces the world under it.
    upgrade->Disable();
  }
}

}  // namespace
}  // namespace game
