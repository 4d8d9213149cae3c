// The crafting module's windows, the workbench and the iterative workstation's form, opened by name
// through the assembled client's form service, signed in to the stand-in: each shipped template
// carries its window component, which makes the form's view model, hands it the opened navigation
// and shows its members on the screen's dump; the view model closes the window again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/assemble_item_view_model.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "game/view_models/modules/crafting/iterative_craft_view_model.h"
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

// The served world's sector holds the runesmith's table frame, an iterative workstation: the
// form opens over it, and its assembly panel shows the frame with its two parts.
TEST_F(CraftingWindowsE2eTest, TheIterativeCraftFormBindsItsNavigation) {
  int32_t workstation = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& [id, object] : *user.Scenes()->Current()->Objects()) {
      if (object && object->IsIterativeWorkstation()) workstation = id;
    }
  });
  ASSERT_NE(workstation, 0);
  const auto opened = Opened<IterativeCrafting, IterativeCraftFormViewModel>(
      std::make_shared<IterativeCraftFormNavigation>(place, workstation), "IterativeCraftForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return form->IterativeCraft->AssembleItem->RequiredItems.Count() == 2; }));
  const std::string dump = Dump(*opened.first);
  EXPECT_THAT(dump,
              HasSubstr("member IterativeCraft.AssembleItem.Header \"Runesmith's table frame\""));
  EXPECT_THAT(dump, HasSubstr("member IterativeCraft.AssembleItem.RequiredItems 2 rows"));
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
