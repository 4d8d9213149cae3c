// The recycler's and the trader's windows opened by name through the assembled client's form
// service, signed in to the stand-in: each shipped template carries its window component, which
// makes the form's view model, hands it the opened navigation and shows its members on the
// screen's dump; the view model closes the window again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "game/views/modules/recycle/recycle_workbench_form.h"
#include "game/views/modules/trader/trader_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;

using RecycleTraderWindowsE2eTest = CraftingWindowsFixture;

TEST_F(RecycleTraderWindowsE2eTest, TheRecyclerFormShowsItsRecyclerTab) {
  ASSERT_NE(recycler, 0);
  const auto opened = Opened<RecycleWorkbenchForm, RecycleWorkbenchViewModel>(
      std::make_shared<RecycleWorkbenchFormNavigation>(recycler, place,
                                                       RecycleWorkbenchTabs::Recycler),
      "RecycleWorkbenchForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] { return form->Tabs.Count() == 3; }));
  EXPECT_EQ(form->SelectedTabIndex.Value(), static_cast<int32_t>(RecycleWorkbenchTabs::Recycler));
  EXPECT_THAT(Dump(*opened.first), HasSubstr("member Tabs 3 rows"));
  CloseThrough(*form, *opened.first);
}

TEST_F(RecycleTraderWindowsE2eTest, TheTraderFormShowsItsTrader) {
  ASSERT_NE(trader, 0);
  const auto opened = Opened<TraderForm, TraderFormViewModel>(
      std::make_shared<TraderFormNavigation>(trader, place), "TraderForm");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_THAT(Dump(*opened.first), HasSubstr("member Trader."));
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
