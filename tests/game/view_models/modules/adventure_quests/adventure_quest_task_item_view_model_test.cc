// The delivery cell of a task over the envoy's storage: the counts and flags it shows, where the
// required item lies, the drops it hands to its tab and the highlight for the selected item.

#include "game/view_models/modules/adventure_quests/adventure_quest_task_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/view_models/adventure_quest_screen_fixture.h"
#include "support/view_models/recording_inventory_behaviour.h"

namespace game {
namespace {

// An inventory item reduced to its location and selected flag; the location may be null, as one
// highlight case needs.
class StubInventoryItem final : public IInventoryItem {
 public:
  StubInventoryItem(std::shared_ptr<IItemLocation> location, bool selected)
      : _location(std::move(location)), _selected(selected) {}
  std::shared_ptr<IItemLocation> Location() const override { return _location; }
  bool Selected() const override { return _selected; }
  void SetSelected(bool value) override { _selected = value; }

 private:
  std::shared_ptr<IItemLocation> _location;
  bool _selected;
};

class AdventureQuestTaskItemTest : public test::AdventureQuestScreenFixture {
 protected:
  // The quest is given after the base set-up has built the world, and the cell starts without a
  // record until SetCell is called.
  void SetUp() override {
    AdventureQuestScreenFixture::SetUp();
    GiveQuest(test::kOneRewardQuest);
    cell = std::make_shared<AdventureQuestTaskItemViewModel>();
  }
  // The cell is released while the world of the base fixture still exists.
  void TearDown() override {
    cell.reset();
    AdventureQuestScreenFixture::TearDown();
  }
  // The cell set with a record of the envoy's slot `slot` asking for `required` pine logs.
  void SetCell(int32_t slot, int32_t required) {
    // A new record is made each time because the cell changes the index of the one it is given, so
    // reusing it would carry a slot from one case into the next.
    record = std::make_shared<AdventureQuestTaskItemParams>();
    record->SetContainerId(sceneInventoryId).SetStorageId(giverStorageId).SetIndex(slot);
    record->SetMovingBehaviour(behaviour);
    record->TypeId = test::kLogs;
    record->RequiredCount = required;
    // The guard gives the cell read access to the model while it looks up the item and its count.
    auto guard = Read();
    cell->Set(guard, record);
  }

  // Four pine logs and four stones into free pockets slots, and the next free slot.
  void CarryLogsAndStone() {
    logs = FreePocketsSlot();
    Carry(logs, test::kLogs, 4);
    stone = FreePocketsSlot();
    Carry(stone, test::kStone, 4);
    empty = FreePocketsSlot();
  }

  std::shared_ptr<AdventureQuestTaskItemViewModel> cell;
  int32_t logs = 0;
  int32_t stone = 0;
  int32_t empty = 0;
  // Records the calls instead of moving items, so a drop can be checked without changing the
  // inventory.
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::shared_ptr<AdventureQuestTaskItemParams> record;
};

TEST_F(AdventureQuestTaskItemTest, CountsAndFlagsFollowTheEnvoysFirstRegularSlotOfTheType) {
  struct Case {
    std::string name;
    std::vector<std::pair<int32_t, int32_t>> logsAt;  // (slot, count), in the order added
    int32_t count;
    bool notEnough;
    bool completed;
    int32_t recordSlot;
  };
  // All cases ask for 5 from slot 3. A count below 5 is short and exactly 5 is completed, while 6
  // is neither. In the last case slot 4 is filled before slot 1, and its 2 logs are counted: the
  // order of adding decides, not the lower index.
  const std::vector<Case> cases = {
      {"nothing supplied", {}, 0, true, false, 3},
      {"3 of 5", {{3, 3}}, 3, true, false, 3},
      {"5 of 5", {{3, 5}}, 5, false, true, 3},
      {"6 of 5: neither completed nor short", {{3, 6}}, 6, false, false, 3},
      {"two slots hold the type: the first counts", {{4, 2}, {1, 7}}, 2, true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The storage is emptied for each case, as logs left from the one before would be found first.
    EmptyGiver();
    for (const auto& [slot, count] : c.logsAt) Supply(slot, test::kLogs, count);
    SetCell(3, 5);
    EXPECT_EQ(cell->Count.Value(), c.count);
    EXPECT_EQ(cell->RequiredCount.Value(), 5);
    EXPECT_EQ(cell->NotEnough.Value(), c.notEnough);
    EXPECT_EQ(cell->IsCompleted.Value(), c.completed);
    EXPECT_EQ(cell->Index.Value(), 3) << "the shown index is the record's as given";
    // With nothing supplied there is no slot to point at, so the index stays 3 as given.
    EXPECT_EQ(record->Index(), c.recordSlot) << "the record points where the logs lie";
    EXPECT_EQ(cell->ItemTypeId->Value(), 3);
    EXPECT_EQ(cell->ItemName.Value(), "[item.pine_log.name]");
    const DescriptionTooltipData tooltip = cell->TooltipDescription.Value();
    EXPECT_EQ(tooltip.InventoryItemTypeId, 3);
    EXPECT_EQ(tooltip.Header, "[item.pine_log.name]");
    EXPECT_EQ(tooltip.Description, "[item.pine_log.description]");
  }
}

TEST_F(AdventureQuestTaskItemTest, OnlyAnItemOfTheRequiredTypeIsHandedToTheTabOnDrop) {
  CarryLogsAndStone();
  SetCell(0, 5);
  // Taken after SetCell, so it describes the target as the cell left it.
  const std::string to = test::RecordingInventoryBehaviour::Where(record.get());

  EXPECT_TRUE(cell->CanPutItem(PocketsAt(logs)));
  EXPECT_FALSE(cell->CanPutItem(PocketsAt(stone)));
  EXPECT_FALSE(cell->CanPutItem(PocketsAt(empty))) << "an empty source slot";
  EXPECT_FALSE(cell->CanPutItem(nullptr));
  // A location whose ids match no container must be refused, just like a null one.
  auto gone = std::make_shared<ItemLocationParams>();
  gone->SetContainerId(-7).SetStorageId(-7);
  EXPECT_FALSE(cell->CanPutItem(gone)) << "a container that has gone";

  // OnDrop repeats the check of CanPutItem by itself: none of these three drops may reach the
  // behaviour.
  cell->OnDrop(PocketsAt(stone));
  cell->OnDrop(PocketsAt(empty));
  cell->OnDrop(nullptr);
  EXPECT_TRUE(behaviour->calls.empty());
  cell->OnDrop(PocketsAt(logs));
  // Comparing the whole list shows that exactly one move was made, with the pockets slot as source
  // and the cell's slot as target.
  EXPECT_EQ(behaviour->calls,
            std::vector<std::string>{
                "MoveItemTo " + test::RecordingInventoryBehaviour::Where(PocketsAt(logs).get()) +
                ">" + to});
  // Compares pointers, so a copy with equal values would not pass.
  EXPECT_EQ(behaviour->lastLocation, record) << "the cell's own record is the target";
}

TEST_F(AdventureQuestTaskItemTest, TheSelectedItemOfTheRequiredTypeHighlightsTheCell) {
  CarryLogsAndStone();
  SetCell(0, 5);
  struct Case {
    std::string name;
    std::shared_ptr<IInventoryItem> item;
    bool highlight;
  };
  // The highlight needs all of it at once: an item, its selected flag, a location, and the
  // required type lying there. Each later case takes away one of these.
  const std::vector<Case> cases = {
      {"the selected logs", std::make_shared<StubInventoryItem>(PocketsAt(logs), true), true},
      {"the logs not selected", std::make_shared<StubInventoryItem>(PocketsAt(logs), false), false},
      {"stone", std::make_shared<StubInventoryItem>(PocketsAt(stone), true), false},
      {"an empty slot", std::make_shared<StubInventoryItem>(PocketsAt(empty), true), false},
      {"a cell without location", std::make_shared<StubInventoryItem>(nullptr, true), false},
      {"nothing selected", nullptr, false},
  };
  // One guard serves all the cases, since the highlight check only reads.
  auto guard = Read();
  for (const Case& c : cases) {
    EXPECT_EQ(cell->NeedHighlightItem(guard, c.item), c.highlight) << c.name;
  }
}

}  // namespace
}  // namespace game
