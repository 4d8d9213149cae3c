/*
 * Opens the trader form on the sector's trader and checks its item moves, stack splitting and
 * closing. Host() finds the trader and the player's place, then opens a navigation and enables a
 * form on it. The tests act through the form or its pocket cells, run a frame and read the
 * storages, the popup or the navigation. The place object is shared by the fixture, the navigation
 * and the cells, so it is compared by pointer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// The new player with the sector's wagon trader's form open; the form's own pockets panel holds
// the gestures.
class TraderFormViewModelTest : public test::PlayerItemsFixture {
 protected:
  // The products were seen before: no reveal waits for the server ahead of the moves.
  void SetUp() override {
    // Assigned before the base SetUp so that it is in place when the world is prepared.
    adjustWorld = [](UserGameData& data) {
      for (const auto& [id, object] : *data.SceneData->SectorScene->SceneObjects) {
        if (object && object->TraderInfo) object->TraderInfo->WereProductsSeen = true;
      }
    };
    PlayerItemsFixture::SetUp();
  }
  void Host() override {
    {
      // The inner block releases the read guard before the form is opened and enabled.
      auto guard = Read();
      const auto* scene = guard.Model()->User().Scenes()->Current();
      for (const auto& [id, object] : *scene->Objects()) {
        // Keeps the first trader met; 0 means none found, which the assertion below catches.
        if (object && object->TraderInfo && !traderId) traderId = id;
        // Copies the value into the existing object rather than replacing the pointer, which the
        // tests later compare.
        if (object && object->IsPlayer() && object->Place) *place = *object->Place;
      }
    }
    ASSERT_NE(traderId, 0);
    // The navigation has to exist and be open before the form receives it, and the form is enabled
    // last, with its trader known.
    navigation = std::make_shared<TraderFormNavigation>(traderId, place);
    navigation->Open();
    form = std::make_shared<TraderFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
  }

  // A tap on the form's pocket cell, and the frame after it.
  void Tap(int32_t index) {
    // The click selects the cell, and OnDivideClick then works on that selection.
    form->Inventory->PocketItems.At(index)->OnClick(true);
    Frame();
  }

  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  std::shared_ptr<TraderFormNavigation> navigation;
  std::shared_ptr<TraderFormViewModel> form;
  int32_t traderId = 0;

 private:
  Slot<ICorrectableTimeService> _correctableSlot{clock};
};

TEST_F(TraderFormViewModelTest, EnablingBindsThePanelsToTheFormAndTheCollectorPlace) {
  const auto location = form->Inventory->PocketItems.At(0)->Location();
  ASSERT_NE(location, nullptr);
  // The cells hand their moves to the form itself, so gestures in the pockets end in its MoveItem.
  EXPECT_EQ(location->MovingBehaviour(), form);
  EXPECT_EQ(location->PlayerPlace(), place);
  EXPECT_TRUE(form->Trader->PersonalTrader->Enabled());
}

TEST_F(TraderFormViewModelTest, ADoubleTapOnABagStackPutsItIntoThePockets) {
  const auto cheese = ItemAt(At::Pockets, 3)->TypeId;
  const int32_t inPockets = CountAt(At::Pockets, 3);
  // The same type as pocket 3, so the two pieces can join that stack instead of taking a free
  // slot.
  Put(At::Bag, 11, cheese, 2);
  form->MoveItem(Dragged(At::Bag, 11));
  Frame();
  EXPECT_EQ(ItemAt(At::Bag, 11), nullptr);
  EXPECT_EQ(CountAt(At::Pockets, 3), inPockets + 2) << "the pockets' stack topped up first";
}

TEST_F(TraderFormViewModelTest, DivideSplitsTwoAtOnceAndOpensThePopupForMore) {
  // A stack of two has just one possible split, so one piece moves straight to slot 6 without a
  // popup.
  Tap(4);  // two waterskins
  form->OnDivideClick();
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 4), 1);
  EXPECT_EQ(CountAt(At::Pockets, 6), 1) << "the pockets' first free regular slot";

  Tap(3);  // three cheeses
  form->OnDivideClick();
  Frame();
  const auto split = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->StorageId, pockets);
  EXPECT_EQ(split->Index, 3);
  EXPECT_EQ(split->FreeStorageId, pockets);
  // Slot 6 was filled by the waterskin split above, so the next free one is 7; this expectation
  // depends on the order of the two splits.
  EXPECT_EQ(split->FreeIndex, 7);
  EXPECT_EQ(split->PlayerPlace, place);
}

TEST_F(TraderFormViewModelTest, AFormWhoseTraderHasGoneCloses) {
  // A frame with the trader still present shows that the form does not close by itself.
  Frame();
  ASSERT_FALSE(navigation->IsClosed());
  Edit([&](CompositeModel& model) {
    (void)model.User().Scenes()->Current()->RemoveObject(traderId);
  });
  // Two frames pass between the removal and the check that the navigation has closed.
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

}  // namespace
}  // namespace game
