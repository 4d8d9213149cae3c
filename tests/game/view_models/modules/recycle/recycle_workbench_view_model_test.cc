/*
 * Drives the recycle form over a kiln found by the fixture. Opening a navigation on a chosen tab
 * feeds the form, whose selected tab decides which one of three panels is enabled and so which
 * panel receives the gestures made on the form's own inventory cells. The tests click tabs or edit
 * the game model, run frames so that the form catches up, and then read its values, the logged
 * screens, the push calls or the closed navigation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "kiln_screen_fixture.h"

namespace game {
namespace {

// The new player beside the kiln with its "RecycleWorkbenchForm" open; the fixture's own
// inventory panel is left alone (the form has its own).
class RecycleWorkbenchViewModelTest : public test::KilnScreenFixture {
 protected:
  void SetUp() override {
    localization->texts[std::string(RecycleWorkbenchViewModel::BenchLevelKey)] = "Level {0}";
    KilnScreenFixture::SetUp();
  }
  // Open reads kilnId and place, so the kiln has to be found while the fixture is being hosted,
  // before a test body starts.
  void Host() override { FindKiln(); }

  // The navigation is opened and given a frame before the form exists. The form then takes it
  // before Enable, and the second frame lets the tabs and panels settle before a test reads them.
  void Open(RecycleWorkbenchTabs tab) {
    navigation = std::make_shared<RecycleWorkbenchFormNavigation>(kilnId, place, tab);
    navigation->Open();
    Frame();
    form = std::make_shared<RecycleWorkbenchViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }

  // The behaviour the form's pocket cells hand their gestures to.
  std::shared_ptr<IInventoryBehaviour> CellBehaviour() const {
    return form->Inventory->PocketItems.At(0)->Location()->MovingBehaviour();
  }
  // Which of the upgrade, recycler and equipment panels are enabled, as "100".
  std::string EnabledPanels() const {
    // The digits stand in tab order, so the place of the "1" is the selected tab's index: "010" is
    // tab 1.
    return std::string(form->BenchUpgrade->Enabled() ? "1" : "0") +
           (form->Recycler->Enabled() ? "1" : "0") + (form->UserEquipment->Enabled() ? "1" : "0");
  }

  std::shared_ptr<RecycleWorkbenchFormNavigation> navigation;
  std::shared_ptr<RecycleWorkbenchViewModel> form;
};

TEST_F(RecycleWorkbenchViewModelTest, OpeningFromATapShowsTheRecyclerTab) {
  Open(RecycleWorkbenchTabs::Recycler);
  // An assertion that stops the test, since the lines below index three tabs.
  ASSERT_EQ(form->Tabs.Count(), 3u);
  EXPECT_EQ(form->SelectedTabIndex.Value(), 1);
  EXPECT_TRUE(form->Tabs.At(1)->Selected());
  EXPECT_FALSE(form->Tabs.At(0)->Selected());
  EXPECT_FALSE(form->Tabs.At(2)->Selected());
  EXPECT_EQ(form->Tabs.At(0)->TabName.Value().value_or(""), "Level 1");
  EXPECT_EQ(form->Tabs.At(1)->TabName.Value().value_or(""), "");
  EXPECT_EQ(form->Tabs.At(2)->TabName.Value().value_or(""), "");
  EXPECT_EQ(EnabledPanels(), "010");
  // Pointer identity: the pocket cells must hold this form's own recycler panel.
  EXPECT_EQ(CellBehaviour(), form->Recycler);
  EXPECT_EQ(form->Recycler->ObjectId, kilnId);
  EXPECT_FALSE(form->Inventory->ShowPutAll.Value());
  const auto screens = firebase->Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back(), "Recycler");
}

TEST_F(RecycleWorkbenchViewModelTest, ATabClickSwitchesThePanelThatMovesTheItems) {
  Open(RecycleWorkbenchTabs::Recycler);
  struct Case {
    int32_t tab;
    const char* panels;
    bool putAll;
    const char* logged;
  };
  // The form starts on tab 1 and the order is 0, 2, 1, so each click is a real change. The loop
  // ends on tab 1, which makes the later click on tab 0 a change as well.
  const Case cases[] = {
      {0, "100", true, "Upgrade"},
      {2, "001", false, "Equipment"},
      {1, "010", false, "Recycler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    form->Tabs.At(c.tab)->OnTabClick();
    Frame();
    EXPECT_EQ(form->SelectedTabIndex.Value(), c.tab);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(form->Tabs.At(i)->Selected(), i == c.tab) << i;
    }
    EXPECT_EQ(EnabledPanels(), c.panels);
    EXPECT_EQ(form->Inventory->ShowPutAll.Value(), c.putAll);
    EXPECT_EQ(firebase->Screens().back(), c.logged);
  }
  form->Tabs.At(0)->OnTabClick();
  Frame();
  EXPECT_EQ(CellBehaviour(), form->BenchUpgrade);
  EXPECT_EQ(form->BenchUpgrade->ObjectId(), kilnId);
}

// A kiln carries no bench part: a finished item in its Crafting slot is the mark by itself.
TEST_F(RecycleWorkbenchViewModelTest, AFinishedItemMarksTheRecyclerTabAndWithdrawsItsReminder) {
  Open(RecycleWorkbenchTabs::Recycler);
  EXPECT_FALSE(form->Tabs.At(1)->HasReward.Value());
  // The log is put straight into the kiln's storage with no craft having run, so the mark can come
  // from the item alone.
  const auto log = statics->Data()->Inventory->Item(test::kKilnLog);
  Edit([&](CompositeModel& model) {
    (void)model.User()
        .Inventories()
        ->One(sceneContainer)
        ->Storage(kilnStorage)
        ->Add(log->New(1), 3);
  });
  Frame();
  Frame();
  EXPECT_TRUE(form->Tabs.At(1)->HasReward.Value());
  EXPECT_FALSE(form->Tabs.At(0)->HasReward.Value());
  EXPECT_FALSE(form->Tabs.At(2)->HasReward.Value());

  // The withdrawal is looked for after the form is enabled again with the finished item already
  // there.
  form->Disable();
  form->Enable();
  Frame();
  const std::string cancel =
      "Cancel " +
      std::to_string(CraftingFinishedReminderLocalNotification(test::kKilnType, -1).Id());
  // A local copy, so that begin and end belong to the same list. Other push calls may stand beside
  // the cancel.
  const auto calls = pushes->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), cancel), calls.end());
}

TEST_F(RecycleWorkbenchViewModelTest, AFormWhoseRecyclerHasGoneCloses) {
  Open(RecycleWorkbenchTabs::Recycler);
  // The kiln is removed under the open form; the test itself does not close the navigation.
  Edit(
      [&](CompositeModel& model) { (void)model.User().Scenes()->Current()->RemoveObject(kilnId); });
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

}  // namespace
}  // namespace game
