// The horse screen over the stand-in's new player and the stable's horse standing in the sector:
// the horse storage holds eight pockets (0-7), the bag slot (8) with a 12-slot horse bag, two fuel
// slots (9-10) and the PvP-chest slot (11). The hero's pockets hold the horse's fuel at 5.

#include "game/view_models/modules/transports/horse_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "support/recording_game_notifications.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

constexpr int32_t kHorseBagSlot = 8;
constexpr int32_t kHorseFuelSlot = 9;
constexpr int32_t kHorseChestSlot = 11;
constexpr int32_t kHeroFuel = 5;

class HorseViewModelTest : public test::PlayerItemsFixture {
 protected:
  void Host() override {
    {
      auto guard = Read();
      const auto* transports = guard.Model()->User().Transports();
      const auto horse = transports->Of(TransportTypeId::Horse).front();
      horseId = horse->Id;
      transportsContainer = transports->Inventory()->Id();
      horseStorage = horse->StorageId;
      const auto storage = transports->Inventory()->Storage(horseStorage);
      bagContent =
          transports->Inventory()->Storage(storage->Items().OneAt(kHorseBagSlot).get())->Id();
      fuel = guard.Model()->User().Inventory()->Pockets()->Items().OneAt(kHeroFuel)->TypeId;
    }
    screen = std::make_shared<HorseViewModel>();
    screen->Set(nullptr, horseId, panel);
    cellBehaviour = screen;
    screen->Enable();
  }

  // A slot of the horse storage (bag false) or of the horse bag's content (bag true).
  std::shared_ptr<IItemLocation> HorseCell(int32_t index, bool bag = false) const {
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(transportsContainer)
        .SetStorageId(bag ? bagContent : horseStorage)
        .SetIndex(index);
    return location;
  }
  std::shared_ptr<InventoryItem> HorseItem(int32_t index, bool bag = false) {
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Transports()->Inventory();
    return inventory->Storage(bag ? bagContent : horseStorage)->Items().OneAt(index);
  }
  void PutOnHorse(int32_t index, InventoryItemTypeId typeId, int32_t count, bool bag = false) {
    const auto type = statics->Data()->Inventory->Item(typeId);
    Edit([&](CompositeModel& model) {
      auto* inventory = model.User().Transports()->Inventory();
      (void)inventory->Storage(bag ? bagContent : horseStorage)->Add(type->New(count), index);
    });
    Frame();
  }
  // The first horse pocket (0-7) without an item.
  int32_t FreeHorsePocket() {
    for (int32_t index = 0; index < kHorseBagSlot; ++index) {
      if (!HorseItem(index)) return index;
    }
    ADD_FAILURE() << "no free horse pocket";
    return 0;
  }
  void EmptyOnHorse(int32_t index) {
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Transports()->Inventory()->Storage(horseStorage);
      (void)storage->Remove(*storage->Items().OneAt(index));
    });
    Frame();
  }
  // The pieces of the type in the hero's pockets and backpack.
  int32_t HeroCarries(InventoryItemTypeId typeId) {
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Inventory();
    return inventory->Pockets()->Items().CountOf(typeId) +
           inventory->Backpack()->Items().CountOf(typeId);
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> keys;
    for (const auto& queued : notifications->Queued()) {
      if (const auto toast = std::dynamic_pointer_cast<const SimpleGameNotification>(queued)) {
        keys.push_back(toast->LocalizationKey());
      }
    }
    return keys;
  }
  // Selects a cell of the horse storage (made over the screen) and returns it.
  std::shared_ptr<IntractableInventoryItemViewModel> SelectOnHorse(int32_t index) {
    auto cell = OwnCell(transportsContainer, horseStorage, index);
    cell->OnClick(true);
    Frame();
    return cell;
  }

  std::shared_ptr<HorseViewModel> screen;
  int32_t horseId = 0, transportsContainer = 0, horseStorage = 0, bagContent = 0;
  InventoryItemTypeId fuel{};
};

TEST_F(HorseViewModelTest, SetHandsThePanelAndTheEquipmentCellsToTheScreen) {
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->MovingBehaviour(), screen);
  EXPECT_EQ(screen->EquipmentInfo->Pocket1->ItemLocation()->MovingBehaviour(), screen);
  EXPECT_EQ(screen->Tabs->TabsCount.Value(), 2);
  EXPECT_EQ(screen->Tabs->SelectedTabIndex(), 0);
  ASSERT_NE(screen->Fuel->Slot->ItemLocation(), nullptr);
  EXPECT_EQ(screen->Fuel->Slot->ItemLocation()->Index(), kHorseFuelSlot);
}

// The three roads of a double tap: onto the horse from the equipment tab, into the horse's bag
// from the bags tab, and back to the hero from the horse, whatever the tab.
TEST_F(HorseViewModelTest, ADoubleTapTakesTheRoadOfItsCellAndTheSelectedTab) {
  const auto logs = ItemAt(At::Pockets, 0)->TypeId;
  const auto stones = ItemAt(At::Pockets, 1)->TypeId;
  const int32_t fuelOnHorse = HorseItem(kHorseFuelSlot) ? HorseItem(kHorseFuelSlot)->Count() : 0;
  const int32_t fuelCarried = CountAt(At::Pockets, kHeroFuel);
  CellAt(At::Pockets, kHeroFuel)->OnDoubleClick();
  Frame();
  ASSERT_NE(HorseItem(kHorseFuelSlot), nullptr);
  EXPECT_EQ(HorseItem(kHorseFuelSlot)->TypeId, fuel);
  EXPECT_EQ(HorseItem(kHorseFuelSlot)->Count(), fuelOnHorse + fuelCarried)
      << "the horse's own fuel goes into its fuel slot";
  EXPECT_EQ(ItemAt(At::Pockets, kHeroFuel), nullptr);

  CellAt(At::Pockets, 0)->OnDoubleClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Pockets, 0), nullptr);
  ASSERT_NE(HorseItem(0), nullptr) << "an item without a horse slot goes to a free horse pocket";
  EXPECT_EQ(HorseItem(0)->TypeId, logs);

  screen->Tabs->SetSelectedTabIndex(1);
  CellAt(At::Pockets, 1)->OnDoubleClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Pockets, 1), nullptr);
  ASSERT_NE(HorseItem(0, true), nullptr) << "the bags tab fills the horse's bag";
  EXPECT_EQ(HorseItem(0, true)->TypeId, stones);

  // From the horse and from its bag back to the hero, with the bags tab still selected.
  const int32_t logsBack = HorseItem(0)->Count() + HeroCarries(logs);
  const int32_t stonesBack = HorseItem(0, true)->Count() + HeroCarries(stones);
  screen->MoveItem(HorseCell(0));
  Frame();
  EXPECT_EQ(HorseItem(0), nullptr);
  screen->MoveItem(HorseCell(0, true));
  Frame();
  EXPECT_EQ(HorseItem(0, true), nullptr);
  EXPECT_EQ(HeroCarries(logs), logsBack);
  EXPECT_EQ(HeroCarries(stones), stonesBack);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(HorseViewModelTest, RefusedRoadsToastOrDoNothing) {
  // The horse's bag holds items: it does not go to the hero.
  ASSERT_NE(HorseItem(0, true), nullptr);
  screen->MoveItem(HorseCell(kHorseBagSlot));
  Frame();
  EXPECT_NE(HorseItem(kHorseBagSlot), nullptr);
  EXPECT_EQ(Toasts(), std::vector<std::string>{HorseViewModel::BackpackFullKey});

  // No room in the hero's pockets and backpack for a horse item.
  const auto cap = ItemAt(At::Bag, 6)->TypeId;
  const auto cheese = ItemAt(At::Pockets, 3)->TypeId;
  for (int32_t index = 6; index < 12; ++index) Put(At::Pockets, index, cheese);
  {
    int32_t size = 0;
    {
      auto guard = Read();
      size = guard.Model()->User().Inventory()->Backpack()->Type().Size();
    }
    for (int32_t index = 11; index < size; ++index) {
      if (!ItemAt(At::Bag, index)) Put(At::Bag, index, cheese);
    }
  }
  const int32_t pocket = FreeHorsePocket();
  PutOnHorse(pocket, cap, 1);
  screen->MoveItem(HorseCell(pocket));
  Frame();
  EXPECT_NE(HorseItem(pocket), nullptr);
  EXPECT_EQ(Toasts().back(), HorseViewModel::InventoryFullKey);

  // The bags tab with no bag on the horse: nothing, for any item.
  Edit([&](CompositeModel& model) {
    auto* inventory = model.User().Transports()->Inventory();
    const auto content = inventory->Storage(bagContent);
    for (const auto& item : content->Items().All()) (void)content->Remove(*item);
    const auto storage = inventory->Storage(horseStorage);
    (void)storage->Remove(*storage->Items().OneAt(kHorseBagSlot));
  });
  Frame();
  screen->Tabs->SetSelectedTabIndex(1);
  const int32_t carried = CountAt(At::Pockets, 2);
  CellAt(At::Pockets, 2)->OnDoubleClick();
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 2), carried);
  EXPECT_EQ(Toasts().size(), 2u);
}

TEST_F(HorseViewModelTest, DropsFollowTheSlotTypesAtBothEnds) {
  const auto logs = ItemAt(At::Pockets, 0)->TypeId;
  struct Case {
    std::string name;
    std::shared_ptr<IItemLocation> from;
    std::shared_ptr<IItemLocation> to;
    bool moves;
  };
  const Case cases[] = {
      {"logs onto the fuel slot", Dragged(At::Pockets, 0), HorseCell(kHorseFuelSlot), false},
      {"logs onto the PvP-chest slot", Dragged(At::Pockets, 0), HorseCell(kHorseChestSlot), false},
      {"fuel onto a horse pocket moves plainly", Dragged(At::Pockets, kHeroFuel), HorseCell(3),
       true},
      {"fuel from a horse pocket onto the fuel slot", HorseCell(3), HorseCell(kHorseFuelSlot),
       true},
      {"logs onto a horse pocket", Dragged(At::Pockets, 0), HorseCell(4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<InventoryItem> dragged;
    {
      auto guard = Read();
      dragged = c.from->Storage(*guard.Model())->Items().OneAt(c.from->Index());
    }
    ASSERT_NE(dragged, nullptr);
    screen->MoveItemTo(c.from, c.to);
    Frame();
    auto guard = Read();
    const auto landed = c.to->Storage(*guard.Model())->Items().OneAt(c.to->Index());
    EXPECT_EQ(landed != nullptr && landed->TypeId == dragged->TypeId, c.moves);
  }
  // A fuel onto a fuel slot that holds something else is refused.
  EmptyOnHorse(kHorseFuelSlot);
  PutOnHorse(kHorseFuelSlot, logs, 1);
  Put(At::Pockets, kHeroFuel, fuel, 2);
  screen->MoveItemTo(Dragged(At::Pockets, kHeroFuel), HorseCell(kHorseFuelSlot));
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, kHeroFuel), 2);
}

TEST_F(HorseViewModelTest, DivideSplitsIntoAFreeSlotOfTheRightStorage) {
  // A horse-pocket stack of two: one piece into the next free horse pocket, without a popup.
  const int32_t pocket = FreeHorsePocket();
  PutOnHorse(pocket, fuel, 2);
  const int32_t next = FreeHorsePocket();
  SelectOnHorse(pocket);
  screen->OnDivideClick();
  Frame();
  EXPECT_EQ(HorseItem(pocket)->Count(), 1);
  ASSERT_NE(HorseItem(next), nullptr);
  EXPECT_EQ(HorseItem(next)->Count(), 1);
  EXPECT_EQ(popups->Current(), nullptr);

  // A single piece is not divided, even by a stale press.
  const int32_t free = FreeHorsePocket();
  SelectOnHorse(next);
  screen->OnDivideClick();
  Frame();
  EXPECT_EQ(HorseItem(next)->Count(), 1);
  EXPECT_EQ(HorseItem(free), nullptr);
  EXPECT_TRUE(errors->Reports().empty()) << "no move of nothing is sent";

  // A fuel stack of three in the fuel slot: the split popup towards the hero's pockets.
  if (HorseItem(kHorseFuelSlot)) EmptyOnHorse(kHorseFuelSlot);
  PutOnHorse(kHorseFuelSlot, fuel, 3);
  SelectOnHorse(kHorseFuelSlot);
  screen->OnDivideClick();
  Frame();
  const auto popup = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->StorageId, horseStorage);
  EXPECT_EQ(popup->Index, kHorseFuelSlot);
  EXPECT_EQ(popup->FreeContainerId, container);
  EXPECT_EQ(popup->FreeStorageId, pockets);
  EXPECT_EQ(popup->FreeIndex, 6);
  popup->Close();
  Frame();
}

TEST_F(HorseViewModelTest, DisablingReturnsToTheEquipmentTab) {
  screen->Tabs->SetSelectedTabIndex(1);
  EXPECT_EQ(screen->Tabs->SelectedTabIndex(), 1);
  screen->Disable();
  EXPECT_EQ(screen->Tabs->SelectedTabIndex(), 0);
}

TEST_F(HorseViewModelTest, WithoutATransportTheHorseCellsTakeAndGiveNothing) {
  screen->Set(nullptr, std::nullopt, panel);
  Frame();
  const auto sent = network->Orders().size();
  CellAt(At::Pockets, kHeroFuel)->OnDoubleClick();
  screen->MoveItemTo(Dragged(At::Pockets, 0), HorseCell(3));
  screen->MoveItemTo(HorseCell(kHorseBagSlot), Dragged(At::Pockets, 6));
  Frame();
  EXPECT_EQ(network->Orders().size(), sent);
  EXPECT_NE(HorseItem(kHorseBagSlot), nullptr);
}

}  // namespace
}  // namespace game
