// The chest form over the stand-in's new player in its home sector: the camp chest (a first-level
// chest: three tabs) and the locked treasure (two tabs), opened as the tap dispatcher opens them.

#include "game/view_models/modules/chest/main_chest_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// Opens the chest form on a camp chest or a treasure and checks its tab row, the tab that is
// enabled, the screens logged and when the form closes. Open creates the place beside the object,
// opens a navigation on it, then binds and enables the form, with frames between the steps so that
// the results can be read. The three tabs share one inventory panel, and the open tab shows up as
// the moving behaviour of that panel's cells. Clicks go through the tab buttons by id, and the
// navigation tells whether the form has asked to close.
class MainChestViewModelTest : public test::PlayerItemsFixture {
 protected:
  void SetUp() override {
    // The template must be there before the form builds its row: with level 1 it gives "Level 1".
    // The other captions are expected to be empty.
    localization->texts[std::string(MainChestViewModel::BenchLevelKey)] = "Level {0}";
    PlayerItemsFixture::SetUp();
  }
  // Just the two ids are looked up here; the form is made in Open, because each test chooses its
  // own object and tab.
  void Host() override {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    chestId = scene->Object([](const SceneObject& object) { return object.IsChest(); })->Id;
    treasureId = scene->Object([](const SceneObject& object) { return object.IsTreasure(); })->Id;
  }

  void Open(int32_t objectId, ChestTabs tab) {
    {
      // Beside the container, as the tap dispatcher passes it.
      auto guard = Read();
      const auto object = guard.Model()->User().Scenes()->Current()->Object(objectId);
      // One cell to the left of the object in the same row. The place is kept in a field so that
      // tests can check that the inventory cells carry it.
      place = SceneObjectPlace::Create(object->Place->X() - 1, object->Place->Y());
    }
    navigation = std::make_shared<MainChestFormNavigation>(objectId, place, tab);
    navigation->Open();
    Frame();
    form = std::make_shared<MainChestViewModel>();
    // The form needs its navigation before Enable, since the navigation holds the object, the
    // place and the tab to start with.
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }
  void TearDown() override {
    // A test may have disabled or released the form already, so both are checked. The form is let
    // go before the base fixture is taken down.
    if (form && form->Enabled()) form->Disable();
    form.reset();
    PlayerItemsFixture::TearDown();
  }

  // The tab buttons' ids, the selected ones marked "*", and their captions.
  std::string Row() const {
    // Gives, for example, "0'Level 1' 1*'' 2''": three tabs, the second selected, the last two
    // without a caption.
    std::string row;
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      const auto& button = form->Tabs.At(i);
      if (!row.empty()) row += " ";
      row += std::to_string(button->Id()) + (button->Selected() ? "*" : "") + "'" +
             button->TabName.Value().value_or("") + "'";
    }
    return row;
  }
  // Which of the upgrade, chest and equipment tabs are enabled, as "010".
  std::string EnabledTabs() const {
    return std::string(form->Upgrade->Enabled() ? "1" : "0") +
           (form->ChestTab->Enabled() ? "1" : "0") + (form->UserEquipment->Enabled() ? "1" : "0");
  }
  // The first pocket cell speaks for the whole panel: its moving behaviour is the tab that
  // receives the gestures.
  std::shared_ptr<IInventoryBehaviour> CellBehaviour() const {
    return form->Inventory->PocketItems.At(0)->ItemLocation()->MovingBehaviour();
  }
  // Counts exact matches since the start of the test, so a check of one click compares the number
  // before and after it.
  int64_t Logged(const std::string& screen) const {
    const auto screens = analytics->Screens();
    return std::count(screens.begin(), screens.end(), screen);
  }
  // Finds the button by id and not by position, because they differ for a treasure: its row starts
  // at id 1. An id that is not in the row clicks nothing.
  std::shared_ptr<MainChestViewModel> Click(int32_t tabId) {
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      if (form->Tabs.At(i)->Id() == tabId) form->Tabs.At(i)->OnTabClick();
    }
    Frame();
    return form;
  }

  int32_t chestId = 0, treasureId = 0;
  std::shared_ptr<SceneObjectPlace> place;
  std::shared_ptr<MainChestFormNavigation> navigation;
  std::shared_ptr<MainChestViewModel> form;
};

TEST_F(MainChestViewModelTest, AChestOfTheHomeSectorOpensAtItsStorageWithThreeTabs) {
  Open(chestId, ChestTabs::ChestStorage);
  EXPECT_EQ(Row(), "0'Level 1' 1*'' 2''");
  EXPECT_EQ(form->SelectedTabIndex.Value(), 1);
  EXPECT_EQ(EnabledTabs(), "010");
  EXPECT_EQ(CellBehaviour(), form->ChestTab);
  EXPECT_EQ(form->Inventory->PocketItems.At(0)->ItemLocation()->PlayerPlace(), place);
  EXPECT_EQ(form->ChestTab->Chest->SceneObjectId.Value(), chestId);
  EXPECT_TRUE(form->Inventory->ShowPutAll.Value());
  // Opening the form logs its first tab once, without any click.
  EXPECT_EQ(Logged("ChestStorage"), 1);
}

TEST_F(MainChestViewModelTest, ATreasureHasNoUpgradeTab) {
  Open(treasureId, ChestTabs::ChestStorage);
  EXPECT_EQ(Row(), "1*'' 2''");
  EXPECT_EQ(form->ChestTab->Chest->SceneObjectId.Value(), treasureId);
}

// A tab the row does not list, or no tab at all, opens the container's contents.
TEST_F(MainChestViewModelTest, ATabToOpenOutsideTheRowOpensTheStorage) {
  struct Case {
    const char* name;
    bool treasure;
    ChestTabs tab;
    const char* row;
  };
  // The first two rows ask for a tab that the row does not list and end at the storage; the last
  // asks for a listed one and must keep it.
  const Case cases[] = {
      {"the upgrade of a treasure", true, ChestTabs::Upgrade, "1*'' 2''"},
      {"outside the enumeration", false, static_cast<ChestTabs>(7), "0'Level 1' 1*'' 2''"},
      {"the inventory, listed", false, ChestTabs::InventoryContent, "0'Level 1' 1'' 2*''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the form of the previous case is still enabled and must be disabled
    // before Open replaces it.
    if (form) form->Disable();
    Open(c.treasure ? treasureId : chestId, c.tab);
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(EnabledTabs(), c.tab == ChestTabs::InventoryContent ? "001" : "010");
  }
}

TEST_F(MainChestViewModelTest, EachTabClickSetsItsTabUpAfreshAndLogsIt) {
  Open(chestId, ChestTabs::ChestStorage);
  struct Case {
    int32_t tab;
    const char* enabled;
    const char* logged;
  };
  // The last row clicks the tab that is already open: it is expected to be bound and logged again,
  // not skipped.
  const Case cases[] = {
      {2, "001", "InventoryContent"},
      {0, "100", "Upgrade"},
      {1, "010", "ChestStorage"},
      {1, "010", "ChestStorage"},
  };
  // Starts with the entry logged on opening; the two storage clicks raise it by 2, and the total
  // is compared after the loop to catch extra entries from other tabs.
  int64_t storageLogs = Logged("ChestStorage");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    const int64_t before = Logged(c.logged);
    Click(c.tab);
    EXPECT_EQ(form->SelectedTabIndex.Value(), c.tab);
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      // Exactly the clicked button may be selected, so the one selected before must have been
      // cleared.
      EXPECT_EQ(form->Tabs.At(i)->Selected(), form->Tabs.At(i)->Id() == c.tab) << i;
    }
    EXPECT_EQ(EnabledTabs(), c.enabled);
    EXPECT_EQ(Logged(c.logged), before + 1);
    if (c.tab == 0) {
      EXPECT_EQ(CellBehaviour(), form->Upgrade);
      EXPECT_EQ(form->Upgrade->ObjectId(), chestId);
    } else if (c.tab == 1) {
      EXPECT_EQ(CellBehaviour(), form->ChestTab);
      // The storage tab has to pass the place on again, as the tabs clicked before it bound the
      // same cells to themselves.
      EXPECT_EQ(form->Inventory->PocketItems.At(0)->ItemLocation()->PlayerPlace(), place);
      ++storageLogs;
    } else {
      EXPECT_EQ(CellBehaviour(), form->UserEquipment);
    }
  }
  EXPECT_EQ(Logged("ChestStorage"), storageLogs);
  EXPECT_FALSE(navigation->IsClosed());
}

TEST_F(MainChestViewModelTest, ATakeAllThatEmptiesTheChestClosesTheForm) {
  Open(chestId, ChestTabs::ChestStorage);
  form->ChestTab->OnTakeClick();
  Frame();
  // The test does not close anything itself; the form does so once the chest has nothing left.
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(MainChestViewModelTest, AFormWhoseContainerHasGoneCloses) {
  Open(treasureId, ChestTabs::ChestStorage);
  // The object is removed from the model behind the open form, which has to notice it in the
  // frames that follow.
  Edit([&](CompositeModel& model) {
    (void)model.User().Scenes()->Current()->RemoveObject(treasureId);
  });
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

// The tabs' callbacks and the buttons' clicks hold the form weakly: a closed form frees them all.
TEST_F(MainChestViewModelTest, AClosedFormLeavesNoViewModelAlive) {
  Open(chestId, ChestTabs::ChestStorage);
  // With the storage opened first, these clicks make each of the three tabs active once, so the
  // callbacks of them all are in play before the release.
  Click(0);
  Click(2);
  // Weak pointers are taken while the form is alive; they do not prolong its life and turn expired
  // when the last owner lets go.
  const std::weak_ptr<MainChestViewModel> weakForm = form;
  const std::weak_ptr<InventorySectorViewModel> chestTab = form->ChestTab;
  const std::weak_ptr<SceneObjectUpgradeViewModel> upgrade = form->Upgrade;
  const std::weak_ptr<InventoryViewModel> inventory = form->Inventory;
  const std::weak_ptr<TabButtonViewModel> button = form->Tabs.At(0);
  navigation->Close();
  Frame();
  form->Disable();
  // This drops the fixture's own reference. The navigation is still held by the fixture, so the
  // checks below also show that a closed navigation does not keep the form alive.
  form.reset();
  Frame();
  EXPECT_TRUE(weakForm.expired());
  EXPECT_TRUE(chestTab.expired());
  EXPECT_TRUE(upgrade.expired());
  EXPECT_TRUE(inventory.expired());
  EXPECT_TRUE(button.expired());
}

}  // namespace
}  // namespace game
