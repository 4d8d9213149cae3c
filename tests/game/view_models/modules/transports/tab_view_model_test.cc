// The tab strip: the selection made by a fill, by a click and by a written position, the event
// raised for each selection (the selected tab's too), and the strip's edges.

#include "game/view_models/modules/transports/tab_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

// All strips made in one test report into the same `raised` list, so a test clears it before the
// step whose events it wants to see alone.
class TabStripTest : public ::testing::Test {
 protected:
  std::shared_ptr<TabViewModel> Strip(const std::vector<int32_t>& ids, int32_t selected) {
    auto strip = std::make_shared<TabViewModel>();
    // Subscribing before Set is what lets the list catch the event raised by the fill itself.
    strip->SelectedItemChanges.Subscribe([this](int32_t id) { raised.push_back(id); });
    strip->Set(ids, selected);
    return strip;
  }
  static std::vector<bool> Selection(const TabViewModel& strip) {
    std::vector<bool> selected;
    for (const auto& tab : strip.Tabs) selected.push_back(tab->TabSelected.Value());
    return selected;
  }

  core::test::ViewQueueSlots viewQueues;
  std::vector<int32_t> raised;
};

TEST_F(TabStripTest, AFillSelectsTheGivenTabOrTheFirstAndReportsIt) {
  const auto strip = Strip({3, 5, 7}, 5);
  EXPECT_EQ(strip->TabsCount.Value(), 3);
  EXPECT_EQ(strip->SelectedTab.Value(), 5);
  // The getter returns the tab's id: 5 stands at position 1 here. SetSelectedTabIndex, in
  // contrast, takes a position.
  EXPECT_EQ(strip->SelectedTabIndex(), 5);
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(raised, std::vector<int32_t>{5});

  raised.clear();
  strip->Set({3, 7}, 5);
  EXPECT_EQ(strip->SelectedTab.Value(), 3) << "an id not in the strip selects the first";
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{true, false}));
  EXPECT_EQ(raised, std::vector<int32_t>{3});
}

TEST_F(TabStripTest, AClickMovesTheSelectionAndTheSelectedTabReportsAgain) {
  const auto strip = Strip({0, 1}, 0);
  raised.clear();
  strip->Tabs.At(1)->OnTabClick();
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{false, true}));
  EXPECT_EQ(strip->SelectedTab.Value(), 1);
  // The second click changes no selection but raises the id again, which accounts for the repeated
  // 1 in the expected list.
  strip->Tabs.At(1)->OnTabClick();
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{false, true}));
  strip->SetSelectedTabIndex(0);
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{true, false}));
  EXPECT_EQ(raised, (std::vector<int32_t>{1, 1, 0}));
}

TEST_F(TabStripTest, APositionOutsideTheStripAndAnEmptyListSelectNothing) {
  const auto strip = Strip({0, 1}, 1);
  raised.clear();
  // Two tabs give the positions 0 and 1, so 2 and -1 are the nearest values outside on either
  // side. Neither may raise an event or clear the current selection.
  strip->SetSelectedTabIndex(2);
  strip->SetSelectedTabIndex(-1);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(Selection(*strip), (std::vector<bool>{false, true}));

  // With no tabs there is no first one to fall back on, so the fill raises nothing; `raised` is
  // still empty from the steps above.
  const auto empty = Strip({}, 0);
  EXPECT_EQ(empty->TabsCount.Value(), 0);
  EXPECT_EQ(empty->Tabs.Count(), 0);
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace game
