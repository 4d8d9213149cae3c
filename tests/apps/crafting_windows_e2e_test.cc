// The crafting module's windows, the workbench and the iterative workstation's form, opened by name
// through the assembled client's form service, signed in to the stand-in: each shipped template
// carries its window component, which makes the form's view model, hands it the opened navigation
// and shows its members on the screen's dump; the view model closes the window again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "game/views/modules/crafting/iterative_crafting.h"
#include "game/views/modules/crafting/workbench_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;

using CraftingWindowsE2eTest = CraftingWindowsFixture;

TEST_F(CraftingWindowsE2eTest, TheWorkbenchFormShowsItsBenchAtTheCraftTab) {
  ASSERT_NE(bench, 0);
  const auto opened = Opened<WorkbenchForm, WorkbenchFormCraftFormViewModel>(
      std::make_shared<WorkbenchFormNavigation>(bench, place, WorkbenchTabs::BenchCraft),
      "WorkbenchForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return form->BenchCrafting->Bench->WorkbenchId() == bench &&
           form->BenchCrafting->Bench->RequiredItems.Count() > 0;
  }));
  EXPECT_EQ(form->SelectedTabIndex.Value(), static_cast<int32_t>(WorkbenchTabs::BenchCraft));
  const std::string dump = Dump(*opened.first);
  EXPECT_THAT(dump, HasSubstr("member SelectedTabIndex 1"));
  EXPECT_THAT(dump,
              HasSubstr("member BenchCrafting.Bench.WorkbenchName \"Carpenter's bench, level 1\""));
  CloseThrough(*form, *opened.first);
}

// The form opened over the carpenter's bench, which is no iterative workstation: its assembly
// panel shows nothing to place. (The served world's workstation, the frame 50012 at (28, 40), is
// assembled by the scripted player's crafting run.)
TEST_F(CraftingWindowsE2eTest, TheIterativeCraftFormBindsItsNavigation) {
  ASSERT_NE(bench, 0);
  const auto opened = Opened<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(place, bench), "IterativeCraftForm");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_THAT(Dump(*opened.first), HasSubstr("member IterativeCraft."));
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
