/*
 * Builds the navigation object of each crafting window, checks that it keeps its constructor
 * arguments, then opens it against a form service that records its calls. The OpenForm helper
 * opens the navigation, pumps the main thread and returns the records, so a test can compare the
 * whole sequence of one Open and one Show. The last test needs no fixture: it pins the texts and
 * some numeric values of the tab enums.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

using Record = core::test::RecordingWindowService::Record;
using Records = std::vector<Record>;

// The layer number expected in both the Open and the Show record of each form below.
constexpr int32_t kFormsLayer = 2;

// A workbench of another window, as a derived screen opens it.
class OtherBenchFormNavigation final : public WorkbenchFormNavigation {
 public:
  // Hands its own form name to the base constructor and fixes the tab, so a caller gives only the
  // object id and the place.
  OtherBenchFormNavigation(int32_t id, std::shared_ptr<SceneObjectPlace> place)
      : WorkbenchFormNavigation("OtherBenchForm", id, std::move(place),
                                WorkbenchTabs::BenchUpdate) {}
};

class CraftingFormNavigationsTest : public core::test::NavigationFixture {
 protected:
  // Opens the navigation and gives the records of the form service and the request it shows.
  template <class TNavigation>
  Records OpenForm(const std::shared_ptr<TNavigation>& navigation) {
    navigation->Open();
    // Pumped before the checks, so that work posted to the main thread by Open has run when the
    // state is read.
    PumpMainThread();
    EXPECT_TRUE(navigation->IsOpened());
    auto current = forms->Current();
    // The check is not fatal, so the if below keeps an empty request from being dereferenced; the
    // records are still returned for the caller to compare.
    EXPECT_TRUE(current);
    if (current) {
      EXPECT_EQ(current->Navigation(), navigation);  // the view reads this one
    }
    return forms->Records();
  }

  // Each navigation is given this one instance, and the tests compare the pointers: a navigation
  // holding an equal copy would fail.
  std::shared_ptr<SceneObjectPlace> place = SceneObjectPlace::Create(3, 4, 90);
};

TEST_F(CraftingFormNavigationsTest, TheWorkbenchOpensItsFormWithWhatItWasGiven) {
  auto navigation = std::make_shared<WorkbenchFormNavigation>(17, place, WorkbenchTabs::BenchCraft);
  EXPECT_EQ(navigation->SceneObjectId(), 17);
  EXPECT_EQ(navigation->PlayerPlace(), place);
  EXPECT_EQ(navigation->TabToOpen(), WorkbenchTabs::BenchCraft);
  // The whole list is compared, so a second Open, a missing Show or a Show ahead of the Open fails
  // the test.
  EXPECT_EQ(OpenForm(navigation), (Records{{"Open", "WorkbenchForm", kFormsLayer},
                                           {"Show", "WorkbenchForm", kFormsLayer}}));
}

TEST_F(CraftingFormNavigationsTest, ADerivedWorkbenchOpensItsOwnWindowWithTheSameProperties) {
  auto navigation = std::make_shared<OtherBenchFormNavigation>(5, place);
  EXPECT_EQ(navigation->SceneObjectId(), 5);
  EXPECT_EQ(navigation->PlayerPlace(), place);
  EXPECT_EQ(navigation->TabToOpen(), WorkbenchTabs::BenchUpdate);
  EXPECT_EQ(OpenForm(navigation), (Records{{"Open", "OtherBenchForm", kFormsLayer},
                                           {"Show", "OtherBenchForm", kFormsLayer}}));
}

TEST_F(CraftingFormNavigationsTest, TheIterativeWorkstationTakesThePlaceBeforeTheObject) {
  auto navigation = std::make_shared<IterativeCraftFormNavigation>(place, 8);
  EXPECT_EQ(navigation->ObjectId(), 8);
  EXPECT_EQ(navigation->PlayerPlace(), place);
  EXPECT_EQ(OpenForm(navigation), (Records{{"Open", "IterativeCraftForm", kFormsLayer},
                                           {"Show", "IterativeCraftForm", kFormsLayer}}));
}

TEST_F(CraftingFormNavigationsTest, TheRecyclerOpensAtItsTab) {
  auto navigation =
      std::make_shared<RecycleWorkbenchFormNavigation>(9, place, RecycleWorkbenchTabs::Recycler);
  EXPECT_EQ(navigation->ObjectId(), 9);
  EXPECT_EQ(navigation->PlayerPlace(), place);
  EXPECT_EQ(navigation->TabToOpen(), RecycleWorkbenchTabs::Recycler);
  EXPECT_EQ(OpenForm(navigation), (Records{{"Open", "RecycleWorkbenchForm", kFormsLayer},
                                           {"Show", "RecycleWorkbenchForm", kFormsLayer}}));
}

TEST_F(CraftingFormNavigationsTest, TheTraderCarriesTheCollectorPlace) {
  auto navigation = std::make_shared<TraderFormNavigation>(12, place);
  EXPECT_EQ(navigation->OwnerId(), 12);
  EXPECT_EQ(navigation->CollectorPlace(), place);
  EXPECT_EQ(OpenForm(navigation),
            (Records{{"Open", "TraderForm", kFormsLayer}, {"Show", "TraderForm", kFormsLayer}}));
}

TEST(CraftingFormTabsTest, TabNamesAreTheAnalyticsScreens) {
  EXPECT_EQ(ToString(WorkbenchTabs::BenchUpdate), "BenchUpdate");
  EXPECT_EQ(ToString(WorkbenchTabs::BenchCraft), "BenchCraft");
  EXPECT_EQ(ToString(RecycleWorkbenchTabs::Upgrade), "Upgrade");
  EXPECT_EQ(ToString(RecycleWorkbenchTabs::Recycler), "Recycler");
  EXPECT_EQ(ToString(RecycleWorkbenchTabs::Equipment), "Equipment");
  // The numbers are pinned as well as the names: reordering the enumerators would fail here even
  // with every text still right.
  EXPECT_EQ(static_cast<int32_t>(WorkbenchTabs::BenchCraft), 1);
  EXPECT_EQ(static_cast<int32_t>(RecycleWorkbenchTabs::Equipment), 2);
}

}  // namespace
}  // namespace game
