// The crafting windows opened by name through the assembled client's form service, signed in to
// the stand-in: each shipped template carries its window component, which makes the form's view
// model, hands it the opened navigation and shows its members on the screen's dump; the view
// model closes the window again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/views/member_printer.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "game/views/modules/crafting/iterative_crafting.h"
#include "game/views/modules/crafting/workbench_form.h"
#include "game/views/modules/recycle/recycle_workbench_form.h"
#include "game/views/modules/trader/trader_form.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;

constexpr auto kCarpentersBench = static_cast<SceneObjectTypeId>(50001);

class CraftingWindowsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      const auto statics = core::PullRequired<IStaticDataService>()->Data();
      for (const auto& [id, object] : *scene->Objects()) {
        if (!object) continue;
        if (object->IsPlayer() && object->Place) place = object->Place->Clone();
        if (object->TypeId == kCarpentersBench) bench = id;
        const auto type = statics->UserScene->Object(object->TypeId);
        if (type && type->IsRecycler()) recycler = id;
        if (type && type->IsTrader()) trader = id;
      }
    });
    ASSERT_TRUE(place);
  }

  // The window's object once it is shown; null when it was not within the bound.
  std::shared_ptr<platform::engine::GameObject> Shown(const std::string& name) {
    std::shared_ptr<platform::engine::GameObject> object;
    run.RunFramesUntil([&] {
      object = run.assembly->Host().FindObject(name);
      return object && object->ActiveSelf();
    });
    return object && object->ActiveSelf() ? object : nullptr;
  }

  // The view model the window of type TWindow made; null without one of type TViewModel.
  template <class TWindow, class TViewModel>
  static TViewModel* ViewModelOf(const platform::engine::GameObject& object) {
    const auto window = object.GetComponent<TWindow>();
    if (!window || !window->DataContext()) return nullptr;
    return dynamic_cast<TViewModel*>(window->DataContext()->ViewModel());
  }

  static std::string Dump(const platform::engine::GameObject& object) {
    const auto printer = object.GetComponent<core::MemberPrinter>();
    return printer ? printer->ScreenTextLine() : std::string();
  }

  // Opens the navigation and waits for its window: the shown object and the view model its
  // window component made, which holds the navigation; a null view model (and a failure)
  // otherwise.
  template <class TWindow, class TViewModel, class TNavigation>
  std::pair<std::shared_ptr<platform::engine::GameObject>, TViewModel*> Opened(
      const std::shared_ptr<TNavigation>& navigation, const std::string& name) {
    navigation->Open();
    auto object = Shown(name);
    TViewModel* form = object ? ViewModelOf<TWindow, TViewModel>(*object) : nullptr;
    EXPECT_NE(form, nullptr) << name;
    if (form) {
      EXPECT_EQ(form->Navigation(), navigation) << name;
    }
    return {object, form};
  }

  // The window's view model closes it: the object is hidden and the navigation ends.
  template <class TViewModel>
  void CloseThrough(TViewModel& form, const platform::engine::GameObject& object) {
    const auto navigation = form.Navigation();
    form.Close();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !object.ActiveSelf(); }));
    EXPECT_TRUE(navigation->IsClosed());
  }

  SignedInAssembly run;
  std::shared_ptr<SceneObjectPlace> place;
  int32_t bench = 0;
  int32_t recycler = 0;
  int32_t trader = 0;
};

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

TEST_F(CraftingWindowsE2eTest, TheRecyclerFormShowsItsRecyclerTab) {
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

TEST_F(CraftingWindowsE2eTest, TheTraderFormShowsItsTrader) {
  ASSERT_NE(trader, 0);
  const auto opened = Opened<TraderForm, TraderFormViewModel>(
      std::make_shared<TraderFormNavigation>(trader, place), "TraderForm");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_THAT(Dump(*opened.first), HasSubstr("member Trader."));
  CloseThrough(*opened.second, *opened.first);
}

// The served world has no workstation: the form opens over the bench, whose assembly panel shows
// nothing to place.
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
