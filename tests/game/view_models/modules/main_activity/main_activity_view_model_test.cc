// The main activity form over the stand-in's new player in its home sector, where the stable's
// horse stands: the tab row by the server's skills switch and the horse's reach, the contents each
// tab shows, the craft tab opened at an item's recipe, and the close inside a scene.

#include "game/view_models/modules/main_activity/main_activity_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// Drives a real main activity view model without any screen: a test fixes the skills switch and
// the horse's place, opens the form through a navigation object, clicks tab buttons, and reads the
// outcome as short strings. The switch and the world change go in before the base fixture's
// set-up, so each choice has to be made there and not in the test body. Opening and clicking both
// end by running a frame, so the checks after them see settled state.
struct FormCase {
  const char* name;
  bool skills;
  bool horseHere;
  MainActivityFormTabs tabToOpen;
  // The tab ids in order, the selected one marked "*".
  const char* row;
  // Which of the inventory, repair and mount contents are enabled, as "100".
  const char* enabled;
};

class MainActivityFormTest : public test::PlayerItemsFixture {
 protected:
  void SetUp() override { SetUpWith(true, true); }
  // Needs to run its steps in this order: the settings and the world hook are in place before the
  // base SetUp is called at the end.
  void SetUpWith(bool skillsOn, bool horseHere) {
    auto skills = std::make_shared<SkillsSettings>();
    skills->Enabled = skillsOn;
    serverSettings->Put(skills);
    if (!horseHere) {
      // The horse waits in another scene of the owner: out of the hero's reach.
      adjustWorld = [](UserGameData& data) {
        // Each transport is replaced by a copy, and its scene state is copied as well, because
        // copying a Transport copies only the pointer to that state. Without the second copy the
        // shift of SceneId would reach the original object too.
        for (auto& transport : *data.TransportData->Transports) {
          auto moved = std::make_shared<Transport>(*transport);
          moved->AtSceneState = std::make_shared<TransportAtSceneState>(*transport->AtSceneState);
          moved->AtSceneState->SceneId += 1000;
          transport = moved;
        }
      };
    }
    PlayerItemsFixture::SetUp();
  }
  // Left empty because the tests create their own form through Open.
  void Host() override {}
  // A test may already have disabled or dropped the form, so both are checked before Disable. The
  // form goes before the base fixture takes its services down.
  void TearDown() override {
    if (form && form->Enabled()) form->Disable();
    form.reset();
    PlayerItemsFixture::TearDown();
  }

  // The navigation is opened first and handed over before Enable, so the form has its tab and
  // optional item from the start.
  void Open(MainActivityFormTabs tab, std::optional<int32_t> index = std::nullopt) {
    navigation = std::make_shared<MainActivityFormNavigation>(tab, index);
    navigation->Open();
    Frame();
    form = std::make_shared<MainActivityViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }

  // Lists the buttons in row order, so a missing tab shows as a gap in the ids: "0* 2 3" has no
  // tab 1.
  std::string Row() const {
    std::string row;
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      const auto& button = form->Tabs.At(i);
      if (!row.empty()) row += " ";
      row += std::to_string(button->Id()) + (button->Selected() ? "*" : "");
    }
    return row;
  }
  std::string Enabled() const {
    return std::string(form->UserEquipment->Enabled() ? "1" : "0") +
           (form->Repair->Enabled() ? "1" : "0") + (form->Mount->Enabled() ? "1" : "0");
  }
  // Takes the first pocket cell as a sample of all the cells, so the player needs at least one
  // pocket.
  std::shared_ptr<IInventoryBehaviour> CellBehaviour() const {
    return form->Inventory->PocketItems.At(0)->ItemLocation()->MovingBehaviour();
  }
  // Counts from the start of the test, so a test that wants the effect of one click compares with
  // an earlier count.
  int64_t Logged(const std::string& screen) const {
    const auto screens = analytics->Screens();
    return std::count(screens.begin(), screens.end(), screen);
  }
  // Looks the tab up by id because ids and positions part when a tab is left out: in "0 2 3" id 2
  // stands at position 1. An id that is not in the row clicks nothing.
  void Click(int32_t tabId) {
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      if (form->Tabs.At(i)->Id() == tabId) form->Tabs.At(i)->OnTabClick();
    }
    Frame();
  }

  std::shared_ptr<MainActivityFormNavigation> navigation;
  std::shared_ptr<MainActivityViewModel> form;
};

class MainActivityFormRowTest : public MainActivityFormTest,
                                public ::testing::WithParamInterface<FormCase> {
 protected:
  // The parameters are read here, since the world is built during set-up and Open would come too
  // late.
  void SetUp() override { SetUpWith(GetParam().skills, GetParam().horseHere); }
};

TEST_P(MainActivityFormRowTest, TheRowFollowsTheSkillsSwitchAndTheHorsesReach) {
  const FormCase& c = GetParam();
  Open(c.tabToOpen);
  EXPECT_EQ(Row(), c.row);
  EXPECT_EQ(Enabled(), c.enabled);
  // The digit before the star is the selected id: in "0 1 2 3*" the star is at 7, so position 6
  // gives '3' and tab 3. This needs one-digit ids and a star in each expected row.
  const auto shown = std::string(c.row).find('*') - 1;
  const auto selected = static_cast<MainActivityFormTabs>(c.row[shown] - '0');
  EXPECT_EQ(form->SelectedTabIndex.Value(), static_cast<int32_t>(selected));
  // Once from the selection in the row, once at the end of the refresh.
  EXPECT_EQ(Logged(std::string(ToString(selected))), 2);
}

// A tab the row does not list opens the inventory tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainActivityFormRowTest,
    ::testing::Values(
        FormCase{"AllFour", true, true, MainActivityFormTabs::InventoryTab, "0* 1 2 3", "100"},
        FormCase{"SkillsOff", false, true, MainActivityFormTabs::InventoryTab, "0* 1 2", "100"},
        FormCase{"HorseAway", true, false, MainActivityFormTabs::InventoryTab, "0* 2 3", "100"},
        FormCase{"AtTheRepair", true, true, MainActivityFormTabs::RepairTab, "0 1 2 3*", "010"},
        FormCase{"AtTheMount", true, true, MainActivityFormTabs::MountTab, "0 1* 2 3", "001"},
        FormCase{"RepairNotListed", false, true, MainActivityFormTabs::RepairTab, "0* 1 2", "100"},
        FormCase{"MountNotListed", true, false, MainActivityFormTabs::MountTab, "0* 2 3", "100"},
        FormCase{"OutsideTheEnumeration", true, true, static_cast<MainActivityFormTabs>(9),
                 "0* 1 2 3", "100"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_F(MainActivityFormTest, EachTabClickSwitchesTheContentThatMovesTheItems) {
  Open(MainActivityFormTabs::InventoryTab);
  EXPECT_EQ(CellBehaviour(), form->UserEquipment);
  struct Case {
    int32_t tab;
    const char* enabled;
    std::shared_ptr<IInventoryBehaviour> behaviour;
  };
  // The order matters, as each click starts from the state the last one left. Craft keeps "001"
  // only because mount was clicked just before it. The repeated 0 shows that clicking the selected
  // tab is still logged.
  const Case cases[] = {
      {3, "010", form->Repair},        {1, "001", form->Mount},
      {2, "001", form->Mount},  // the craft content is not switched
      {0, "100", form->UserEquipment}, {0, "100", form->UserEquipment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    const auto name = std::string(ToString(static_cast<MainActivityFormTabs>(c.tab)));
    // Taken before each click because the opening has already logged the inventory tab.
    const int64_t before = Logged(name);
    Click(c.tab);
    EXPECT_EQ(form->SelectedTabIndex.Value(), c.tab);
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      EXPECT_EQ(form->Tabs.At(i)->Selected(), form->Tabs.At(i)->Id() == c.tab) << i;
    }
    EXPECT_EQ(Enabled(), c.enabled);
    EXPECT_EQ(CellBehaviour(), c.behaviour);
    EXPECT_EQ(Logged(name), before + 1);
  }
}

TEST_F(MainActivityFormTest, OpeningAtAnItemsRecipeSelectsItInTheCraftTab) {
  // The navigation carries an item id, while the selection checked below is a recipe id: 200001
  // goes in and 123 comes out.
  Open(MainActivityFormTabs::CraftTab, 200001);  // the campfire item
  EXPECT_EQ(Row(), "0 1 2* 3");
  const auto& row = *form->Craft->Recipes->CraftingLeveltems.At(0);
  // The test enables the cells of the first level row itself, since no view is there to do it.
  for (int32_t i = 0; i < row.CraftingItems.Count(); ++i) row.CraftingItems.At(i)->Enable();
  Frame();
  Frame();
  EXPECT_EQ(form->Craft->SelectedRecipes->SelectedRecipe.Value(), 123);
}

TEST_F(MainActivityFormTest, ClosingInsideASceneClosesTheFormAndOpensNoPopup) {
  Open(MainActivityFormTabs::InventoryTab);
  form->Close();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(popups->Current(), nullptr);
}

TEST_F(MainActivityFormTest, AClosedFormLeavesNoViewModelAlive) {
  Open(MainActivityFormTabs::InventoryTab);
  // Repair and mount are both visited first, so the check also covers contents that have been
  // switched on and off again.
  Click(3);
  Click(1);
  // Weak pointers watch the objects without keeping them alive; the fixture's own pointer is
  // dropped below.
  const std::weak_ptr<MainActivityViewModel> weakForm = form;
  const std::weak_ptr<RepairViewModel> repair = form->Repair;
  const std::weak_ptr<HorseViewModel> mount = form->Mount;
  const std::weak_ptr<InventoryViewModel> inventory = form->Inventory;
  const std::weak_ptr<TabButtonViewModel> button = form->Tabs.At(0);
  form->Close();
  Frame();
  form->Disable();
  form.reset();
  Frame();
  EXPECT_TRUE(weakForm.expired());
  EXPECT_TRUE(repair.expired());
  EXPECT_TRUE(mount.expired());
  EXPECT_TRUE(inventory.expired());
  EXPECT_TRUE(button.expired());
}

}  // namespace
}  // namespace game
