/*
 * Checks the tab button alone and in a collection: a record passed to Set supplies the id,
 * caption, count, mark and click callback. A click goes to that callback with the button, and the
 * selected look changes when the owner calls SetSelected. A record with Select set clicks from
 * inside Set, so its callback can run while a row is still being filled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

class TabButtonViewModelTest : public ::testing::Test {
 protected:
  // A record of tab `id` whose clicks are recorded as "clicked id" in `clicks`.
  TabButtonViewModel::TabData Tab(int32_t id) {
    TabButtonViewModel::TabData data;
    data.FormId = id;
    data.OnClick = [this](const std::shared_ptr<core::ISelectable>& button) {
      clicks.push_back("clicked " + std::to_string(button->Id()));
    };
    return data;
  }

  core::test::ViewQueueSlots viewQueues;
  std::vector<std::string> clicks;
};

TEST_F(TabButtonViewModelTest, ARecordShowsItsValuesAndDecidesTheMark) {
  struct Case {
    const char* name;
    int32_t count;
    bool hasReward;
    std::optional<bool> forceShowMark;
    bool mark;
  };
  // A forced value, true or false, overrides the rest; without one the mark shows for a count
  // above 0 or a reward.
  const Case cases[] = {
      {"plain", 0, false, std::nullopt, false},
      {"a count", 5, false, std::nullopt, true},
      {"a reward", 0, true, std::nullopt, true},
      {"a count with the mark forced off", 5, false, false, false},
      {"no count with the mark forced on", 0, false, true, true},
  };
  // The same button takes all the records, so the mark must be rewritten each time: it is on after
  // the reward row and must go off for the next.
  auto button = std::make_shared<TabButtonViewModel>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = Tab(3);
    data.Count = c.count;
    data.HasReward = c.hasReward;
    data.ForceShowMark = c.forceShowMark;
    data.TabName = "Craft";
    button->Set(data);
    EXPECT_EQ(button->Id(), 3);
    EXPECT_EQ(button->IconIndex.Value(), 3);
    EXPECT_EQ(button->Count.Value(), c.count);
    EXPECT_EQ(button->HasReward.Value(), c.hasReward);
    EXPECT_EQ(button->TabName.Value(), "Craft");
    EXPECT_EQ(button->ShowMark.Value(), c.mark);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(TabButtonViewModelTest, ClicksGoToTheRecordsCallbackAndTheOwnerDecidesTheSelection) {
  auto button = std::make_shared<TabButtonViewModel>();
  button->OnTabClick();
  EXPECT_TRUE(clicks.empty()) << "no callback yet";

  button->SetSelected(true);
  button->Set(Tab(2));
  EXPECT_TRUE(button->Selected()) << "Set never writes the selected look";
  button->OnTabClick();
  EXPECT_EQ(clicks, std::vector<std::string>{"clicked 2"});

  // If the old callback stayed, the click below would add a second "clicked 2" and the size would
  // be 2.
  auto reused = Tab(4);
  reused.OnClick = nullptr;
  reused.TabName = std::nullopt;
  button->Set(reused);
  button->OnTabClick();
  EXPECT_EQ(clicks.size(), 1u) << "a reused button takes the new record's callback";
  EXPECT_EQ(button->TabName.Value(), std::nullopt);
}

TEST_F(TabButtonViewModelTest, ASelectedRecordClicksBeforeTheSetterMovesOn) {
  core::Collection<TabButtonViewModel> row;
  std::vector<TabButtonViewModel::TabData> tabs{Tab(0), Tab(1), Tab(2)};
  tabs[1].Select = true;
  // -1 means the callback has not run; the check on clicks below shows that it did before this
  // number is compared.
  int32_t rowsAtClick = -1;
  tabs[1].OnClick = [this, &row, &rowsAtClick](const std::shared_ptr<core::ISelectable>& button) {
    clicks.push_back("clicked " + std::to_string(button->Id()));
    rowsAtClick = row.Count();
    // The callback plays the owner's part. Its selection must survive the rest of the fill, which
    // is checked once all three buttons exist.
    button->SetSelected(true);
  };
  core::CollectionSetterExtensions::Set(row, tabs);
  EXPECT_EQ(clicks, std::vector<std::string>{"clicked 1"});
  EXPECT_LT(rowsAtClick, 3) << "the third button is made after the click";
  ASSERT_EQ(row.Count(), 3);
  EXPECT_FALSE(row.At(0)->Selected());
  EXPECT_TRUE(row.At(1)->Selected());
}

TEST_F(TabButtonViewModelTest, TheSecondConstructorGivesIdAndCallback) {
  // No Set is called here, so both the id 7 and the callback come from the constructor.
  auto button =
      std::make_shared<TabButtonViewModel>(7, [this](const std::shared_ptr<core::ISelectable>& at) {
        clicks.push_back("clicked " + std::to_string(at->Id()));
      });
  button->OnTabClick();
  EXPECT_EQ(clicks, std::vector<std::string>{"clicked 7"});
}

}  // namespace
}  // namespace game
