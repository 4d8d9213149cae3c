/*
 * Exercises the inventory tab while it hosts the item panel: putting on and taking off by double
 * tap and by drop, the refusals for a worn backpack, and what the tab passes on to its equipment
 * part. The tab serves as the moving behaviour of the panel's cells, so gestures on a cell end up
 * in it. Gestures that move items are followed by a frame before the storages are read. Outcomes
 * are judged by the storage contents, the recorded sounds and the queued toasts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/equipment/inventory_content_view_model.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "support/recording_game_notifications.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

class InventoryContentViewModelTest : public test::PlayerItemsFixture {
 protected:
  // The tab receives the panel before it is enabled. It is also stored as the cells' behaviour,
  // which the first test checks through MovingBehaviour.
  void Host() override {
    tab = std::make_shared<InventoryContentViewModel>();
    tab->Set(panel);
    cellBehaviour = tab;
    tab->Enable();
  }

  // Keeps the order of playing and drops the object paired with each event, so back() is the
  // latest sound.
  std::vector<SoundEventId> Sounds() const {
    std::vector<SoundEventId> events;
    for (const auto& [event, object] : sound->Events()) events.push_back(event);
    return events;
  }

  // The keys of the toasts enqueued, "top" ones marked so.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> keys;
    for (const auto& queued : notifications->Queued()) {
      // Queued notifications of another type fail the cast and are left out, so an empty result
      // does not mean an empty queue.
      const auto toast = std::dynamic_pointer_cast<const SimpleGameNotification>(queued);
      if (toast)
        keys.push_back(toast->LocalizationKey() + (toast->IsTopNotification() ? " top" : ""));
    }
    return keys;
  }

  std::shared_ptr<InventoryContentViewModel> tab;
};

TEST_F(InventoryContentViewModelTest, DoubleTapsPutOnAndTakeOff) {
  EXPECT_FALSE(panel->ShowPutAll.Value()) << "put all is hidden while the tab hosts the panel";
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->MovingBehaviour(), tab);
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->PlayerPlace(), nullptr);

  // The type is remembered before the gesture, because the bag slot is empty afterwards. The same
  // cap then goes from bag 6 to the head, to pocket 6, back to the head and to bag 20.
  const auto cap = ItemAt(At::Bag, 6)->TypeId;
  CellAt(At::Bag, 6)->OnDoubleClick();
  Frame();
  ASSERT_NE(ItemAt(At::Equipment, head), nullptr);
  EXPECT_EQ(ItemAt(At::Equipment, head)->TypeId, cap) << "into the head range's first slot";
  EXPECT_EQ(ItemAt(At::Bag, 6), nullptr);
  EXPECT_EQ(Sounds(), std::vector<SoundEventId>{SoundEventId::SlotEquippedHead});

  // The equipment panel's own head cell takes it off again, into the pockets first.
  tab->EquipmentInfo->Head->OnDoubleClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Equipment, head), nullptr);
  // Pockets 0 to 5 are already occupied, so 6 is the first free one. The bag slot the cap came
  // from is free too, but the pockets are tried first.
  ASSERT_NE(ItemAt(At::Pockets, 6), nullptr);
  EXPECT_EQ(ItemAt(At::Pockets, 6)->TypeId, cap);

  // The same by drops: onto the head cell, and back onto a bag cell.
  tab->EquipmentInfo->Head->OnDrop(Dragged(At::Pockets, 6));
  Frame();
  EXPECT_EQ(ItemAt(At::Equipment, head)->TypeId, cap);
  EXPECT_EQ(Sounds().back(), SoundEventId::SlotEquippedHead);
  CellAt(At::Bag, 20)->OnDrop(Dragged(At::Equipment, head));
  Frame();
  EXPECT_EQ(ItemAt(At::Bag, 20)->TypeId, cap);
  // Three sounds for four moves: the first double tap made one, so the other three moves added two
  // between them.
  EXPECT_EQ(Sounds().size(), 3u) << "taking off by a drop sounds the slot too";
}

TEST_F(InventoryContentViewModelTest, ABackpackGoesOffOnlyEmptyAndWhereThePocketsHoldIt) {
  // Equipment slot 0 holds the backpack as an item, while its contents are a separate storage.
  // This first attempt fails because of the contents, before room elsewhere matters.
  CellAt(At::Equipment, 0)->OnDoubleClick();
  Frame();
  EXPECT_NE(ItemAt(At::Equipment, 0), nullptr) << "the worn backpack holds items";
  EXPECT_EQ(Toasts(), std::vector<std::string>{"l10n:notification/backpack-full#label top"});

  Edit([](CompositeModel& model) {
    // Backpack() is the storage inside the worn backpack, so this empties it and leaves the item
    // in equipment slot 0.
    auto worn = model.User().Inventory()->Backpack();
    for (const auto& item : worn->Items().All()) (void)worn->Remove(*item);
  });
  Frame();
  const auto backpack = ItemAt(At::Equipment, 0)->TypeId;
  // Fills the pockets' remaining slots, 6 to 11. The bag is empty by now, yet the move is still
  // refused: the backpack cannot be put into its own storage.
  for (int32_t index = 6; index < 12; ++index) Put(At::Pockets, index, backpack);
  CellAt(At::Equipment, 0)->OnDoubleClick();
  Frame();
  EXPECT_NE(ItemAt(At::Equipment, 0), nullptr) << "full pockets: no room";
  EXPECT_EQ(Toasts().back(), "l10n:notification/no-space-for-item#label top");

  Empty(At::Pockets, 11);
  CellAt(At::Equipment, 0)->OnDoubleClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Equipment, 0), nullptr);
  EXPECT_EQ(ItemAt(At::Pockets, 11)->TypeId, backpack) << "the pockets alone took it";
  // Still the two toasts of the refusals; the successful move adds none.
  EXPECT_EQ(Toasts().size(), 2u);
}

TEST_F(InventoryContentViewModelTest, TheSelectedItemsInformationAndTheDragHighlight) {
  EXPECT_FALSE(tab->EquipmentInfo->ItemInfo->ShowInfo.Value());
  const auto cap = Select(At::Bag, 6);
  EXPECT_TRUE(tab->EquipmentInfo->ItemInfo->ShowInfo.Value());
  // Deselecting is followed by an explicit mark and a frame, after which the information is
  // refreshed without a selection.
  cap->SetSelected(false);
  tab->MarkAsDirty();
  Frame();
  EXPECT_FALSE(tab->EquipmentInfo->ItemInfo->ShowInfo.Value()) << "hidden without a selection";

  // Raised on the bag's cell, the highlight reaches the equipment part through the tab. It is
  // passed on at once, with no frame in between.
  cap->OnHiglight(true);
  EXPECT_TRUE(tab->EquipmentInfo->Head->IsHiglight.Value());
  EXPECT_FALSE(tab->EquipmentInfo->Weapon->IsHiglight.Value());
  cap->OnHiglight(false);
  EXPECT_FALSE(tab->EquipmentInfo->Head->IsHiglight.Value());
}

}  // namespace
}  // namespace game
