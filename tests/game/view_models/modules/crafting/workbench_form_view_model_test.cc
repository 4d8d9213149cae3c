/*
 * Checks the bench form that joins the upgrade tab and the craft tab: which one is enabled, which
 * one moves the items, when the craft tab shows its mark, and when the form closes by itself. Each
 * test calls Open with a starting tab, which opens the navigation and then binds and enables the
 * form. Changes are made through tab clicks or directly in the model, and frames carry them to the
 * form. The names of the shown screens are read from a recording service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "sector_bench_fixture.h"
#include "support/recording_firebase_service.h"
#include "support/recording_user_id_services.h"

namespace game {
namespace {

// The new player at the sector's bench with its "WorkbenchForm" open; the fixture's own
// inventory panel is left alone (the form has its own).
class WorkbenchFormViewModelTest : public test::SectorBenchFixture {
 protected:
  // The text is set before the base set-up, so it is there whenever a form asks for it. With level
  // 1 the template gives the tab name "Level 1".
  void SetUp() override {
    localization->texts[std::string(WorkbenchFormCraftFormViewModel::BenchLevelKey)] = "Level {0}";
    PlayerItemsFixture::SetUp();
  }
  // Only the bench is looked up here; the form is left to Open, since the starting tab differs
  // between the tests.
  void Host() override { FindBench(); }

  // The navigation is opened, and given a frame, before the form is attached to it. The frame
  // after Enable carries out the form's first refresh, which leaves only the chosen tab's panel
  // enabled.
  void Open(WorkbenchTabs tab) {
    navigation = std::make_shared<WorkbenchFormNavigation>(benchId, place, tab);
    navigation->Open();
    Frame();
    form = std::make_shared<WorkbenchFormCraftFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }

  // A log of the pockets' type lies in the bench's output slot, as a finished craft leaves it.
  void PutFinishedLog() {
    // The type is taken from pocket slot 0, so the finished item is one the player already
    // carries. It goes into slot 3 of the bench, past the screen and without any craft having run.
    const auto log = statics->Data()->Inventory->Item(ItemAt(At::Pockets, 0)->TypeId);
    Edit([&](CompositeModel& model) {
      (void)model.User()
          .Inventories()
          ->One(sceneContainer)
          ->Storage(benchStorage)
          ->Add(log->New(1), 3);
    });
    Frame();
    Frame();
  }

  // The behaviour the form's pocket cells hand their gestures to.
  std::shared_ptr<IInventoryBehaviour> CellBehaviour() const {
    // The first pocket cell speaks for the others. Comparing this pointer with the two panels
    // tells which tab currently moves the items.
    return form->Inventory->PocketItems.At(0)->Location()->MovingBehaviour();
  }

  std::shared_ptr<WorkbenchFormNavigation> navigation;
  std::shared_ptr<WorkbenchFormCraftFormViewModel> form;
  // Declared ahead of the slot that installs it, because members are initialised in the order of
  // their declaration and the slot takes this pointer.
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();

 private:
  Slot<plugins::IAdsService> _adsSlot{std::make_shared<test_support::RecordingAdsService>()};
  Slot<core::IFirebaseService> _firebaseSlot{firebase};
};

TEST_F(WorkbenchFormViewModelTest, OpeningAtTheCraftTabBindsTheCraftPanel) {
  Open(WorkbenchTabs::BenchCraft);
  // Index 0 is the upgrade tab, which carries the level as its name, and index 1 is the craft tab,
  // whose name is empty.
  ASSERT_EQ(form->Tabs.Count(), 2u);
  EXPECT_EQ(form->SelectedTabIndex.Value(), 1);
  EXPECT_TRUE(form->Tabs.At(1)->Selected());
  EXPECT_FALSE(form->Tabs.At(0)->Selected());
  EXPECT_EQ(form->Tabs.At(0)->TabName.Value().value_or(""), "Level 1");
  EXPECT_EQ(form->Tabs.At(1)->TabName.Value().value_or(""), "");
  EXPECT_TRUE(form->BenchCrafting->Enabled());
  EXPECT_FALSE(form->BenchUpgrade->Enabled()) << "the first refresh disables the hidden tab";
  EXPECT_EQ(CellBehaviour(), form->BenchCrafting);
  EXPECT_EQ(form->BenchCrafting->ObjectId, benchId);
  const auto screens = firebase->Screens();
  // Stops the test on an empty list, since calling back() on one is undefined.
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back(), "BenchCraft");
}

TEST_F(WorkbenchFormViewModelTest, ATabClickSwitchesThePanelThatMovesTheItems) {
  Open(WorkbenchTabs::BenchCraft);
  // One click has to change several things together: the index, the selected marks, the enabled
  // panels, the behaviour of the cells and the reported screen.
  form->Tabs.At(0)->OnTabClick();
  Frame();
  EXPECT_EQ(form->SelectedTabIndex.Value(), 0);
  EXPECT_TRUE(form->Tabs.At(0)->Selected());
  EXPECT_FALSE(form->Tabs.At(1)->Selected());
  EXPECT_FALSE(form->BenchCrafting->Enabled());
  EXPECT_TRUE(form->BenchUpgrade->Enabled());
  EXPECT_EQ(CellBehaviour(), form->BenchUpgrade);
  EXPECT_EQ(firebase->Screens().back(), "BenchUpdate");

  // Going back shows that the switch can be undone and that the craft panel takes the cells over
  // again.
  form->Tabs.At(1)->OnTabClick();
  Frame();
  EXPECT_EQ(form->SelectedTabIndex.Value(), 1);
  EXPECT_TRUE(form->BenchCrafting->Enabled());
  EXPECT_FALSE(form->BenchUpgrade->Enabled());
  EXPECT_EQ(CellBehaviour(), form->BenchCrafting);
}

TEST_F(WorkbenchFormViewModelTest, OpeningAtTheUpgradeTabBindsTheUpgradePanel) {
  // The mirror of opening at the craft tab: the upgrade panel must be bound from the start,
  // without a click.
  Open(WorkbenchTabs::BenchUpdate);
  EXPECT_EQ(form->SelectedTabIndex.Value(), 0);
  EXPECT_TRUE(form->Tabs.At(0)->Selected());
  EXPECT_TRUE(form->BenchUpgrade->Enabled());
  EXPECT_FALSE(form->BenchCrafting->Enabled());
  EXPECT_EQ(CellBehaviour(), form->BenchUpgrade);
}

TEST_F(WorkbenchFormViewModelTest, TheCraftTabShowsItsMarkWhileAFinishedItemWaits) {
  Open(WorkbenchTabs::BenchCraft);
  // Checked before the item is added, so the mark seen later is due to that item.
  EXPECT_FALSE(form->Tabs.At(1)->HasReward.Value());
  PutFinishedLog();
  EXPECT_TRUE(form->Tabs.At(1)->HasReward.Value());
  EXPECT_FALSE(form->Tabs.At(0)->HasReward.Value());

  // Emptying the output slot stands for the player collecting the item, and the mark has to go
  // with it.
  Edit([&](CompositeModel& model) {
    auto storage = model.User().Inventories()->One(sceneContainer)->Storage(benchStorage);
    (void)storage->Remove(*storage->Items().OneAt(3));
  });
  Frame();
  Frame();
  EXPECT_FALSE(form->Tabs.At(1)->HasReward.Value());
}

TEST_F(WorkbenchFormViewModelTest, ABenchWithoutAStorageShowsNoMark) {
  Open(WorkbenchTabs::BenchCraft);
  PutFinishedLog();
  // The mark must be on before the storage is taken away; otherwise its absence later would prove
  // nothing.
  ASSERT_TRUE(form->Tabs.At(1)->HasReward.Value());

  Edit([&](CompositeModel& model) {
    // Only the storage information is dropped; the object itself stays in the scene.
    model.User().Scenes()->Current()->Object(benchId)->StorageInfo.reset();
  });
  {
    // The read is called directly to show that it answers false for a bench with no storage. The
    // guard is released at the end of the block, before the frames run.
    const auto guard = Read();
    EXPECT_FALSE(WorkbenchFormReads::HasFullyCraftedResult(guard, benchId));
  }
  Frame();
  Frame();
  // Losing the storage is not the same as losing the bench: the form stays open here and closes in
  // the next test, where the object itself is removed.
  EXPECT_FALSE(navigation->IsClosed()) << "the bench still stands";
}

TEST_F(WorkbenchFormViewModelTest, AFormWhoseBenchHasGoneCloses) {
  Open(WorkbenchTabs::BenchCraft);
  // The object is removed from the scene while the form is open, and the form has to notice this
  // during the frames without any click.
  Edit([&](CompositeModel& model) {
    (void)model.User().Scenes()->Current()->RemoveObject(benchId);
  });
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

}  // namespace
}  // namespace game
