// The storage tab over the stand-in's new player in its sector: the camp chest (logs 53 at 0,
// stones 20 at 1, cheese 4 at 2) and the locked treasure (its type made to take two basic keys,
// its storage type given keyholes 9 and 10 after the served one at 0): what the tab shows, and
// the moves, keys, divides, take-all and put-all it sends from the player's place.

#include "game/view_models/modules/chest/inventory_sector_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "support/static_data_copy.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

constexpr auto kSectorKey = static_cast<InventoryItemTypeId>(400000);
constexpr int32_t kSectorTreasureType = 100006;

// Each test starts with the tab shown at the camp chest; a test about the treasure, or about a
// missing container, calls Show again.
class InventorySectorTest : public test::PlayerItemsFixture {
 protected:
  // Both static types are changed before the base SetUp runs, so the world that fixture builds
  // already has the two-key treasure and its extra keyholes.
  void SetUp() override {
    auto data = test::CopyStaticData(*statics->Data());
    for (auto& type : *data->UserScene->Objects) {
      if (!type || static_cast<int32_t>(type->Id) != kSectorTreasureType) continue;
      auto edited = std::make_shared<SceneObjectType>(*type);
      // TreasureInfo is held by pointer, so copying the object type alone would leave both types
      // sharing it. It gets its own copy before the required keys are changed.
      edited->TreasureInfo = std::make_shared<TreasureTypeInfo>(*type->TreasureInfo);
      // One entry asks for two keys of the same type, which gives two key cells, not one.
      edited->TreasureInfo->RequiredKeys =
          std::vector<RequiredKeyInfo>{{static_cast<int32_t>(kSectorKey), 2}};
      type = edited;
    }
    for (auto& type : data->Inventory->Storages) {
      if (!type || type->Id != static_cast<StorageTypeId>(250007)) continue;
      auto edited = std::make_shared<InventoryStorageType>(*type);
      // The end is exclusive, so this adds slots 9 and 10. With the served keyhole at 0 the
      // storage has three keyholes for a requirement of two.
      edited->Slots.push_back(SlotRange{SlotTypeId::Keyhole, 9, 11});
      type = edited;
    }
    statics->Set(data);
    PlayerItemsFixture::SetUp();
  }
  // Collects the ids and places the tests need, then creates the tab, shows it at the chest and
  // makes it the behaviour of the fixture's cells.
  void Host() override {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    sceneContainer = scene->Inventory()->Id();
    const auto chest = scene->Object([](const SceneObject& object) { return object.IsChest(); });
    const auto treasure =
        scene->Object([](const SceneObject& object) { return object.IsTreasure(); });
    chestId = chest->Id;
    treasureId = treasure->Id;
    chestStorage = scene->Inventory()->Storage(chest.get())->Id();
    treasureStorage = scene->Inventory()->Storage(treasure.get())->Id();
    // The player stands one cell to the left of the object, for the chest as for the treasure.
    chestPlace = SceneObjectPlace::Create(chest->Place->X() - 1, chest->Place->Y());
    treasurePlace = SceneObjectPlace::Create(treasure->Place->X() - 1, treasure->Place->Y());
    place = chestPlace;
    sector = std::make_shared<InventorySectorViewModel>();
    Show(chestId);
    cellBehaviour = sector;
  }
  // The tab at the object, the player's place beside it as the tap dispatcher passes it.
  void Show(int32_t objectId) {
    // The tab is disabled before it is pointed at another object. On the first call, from Host, it
    // is not enabled yet.
    if (sector->Enabled()) sector->Disable();
    // Any id other than the treasure's gets the chest's place, including the id -1 of a missing
    // container.
    place = objectId == treasureId ? treasurePlace : chestPlace;
    sector->Set(panel, objectId, place);
    // Counts the requests to close the form, so a test can tell a take-all that finished from one
    // that left something behind.
    sector->SetOnTakeAllCallback([this] { ++closes; });
    sector->Enable();
  }

  // Reads the current scene's storage anew; the result is null when the slot is empty, which the
  // tests use to check that an item has left.
  std::shared_ptr<InventoryItem> InScene(int32_t storage, int32_t index) {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    return scene->Inventory()->Storage(storage)->Items().OneAt(index);
  }
  std::shared_ptr<IItemLocation> InChest(int32_t index) const {
    auto at = std::make_shared<ItemLocationParams>();
    at->SetContainerId(sceneContainer).SetStorageId(chestStorage).SetIndex(index);
    return at;
  }
  // Removes the items straight from the model, without a command from the tab, then runs a frame
  // so that the buttons catch up.
  void EmptyChest() {
    Edit([this](CompositeModel& model) {
      auto storage = model.User().Inventories()->One(sceneContainer)->Storage(chestStorage);
      for (const auto& item : storage->Items().All()) (void)storage->Remove(*item);
    });
    Frame();
  }

  std::shared_ptr<InventorySectorViewModel> sector;
  std::shared_ptr<SceneObjectPlace> place, chestPlace, treasurePlace;
  int32_t sceneContainer = 0, chestId = 0, treasureId = 0, chestStorage = 0, treasureStorage = 0;
  int closes = 0;
};

TEST_F(InventorySectorTest, TheTabHostsThePanelAndShowsTheChestsButtons) {
  // The player's own cells must carry the tab as their behaviour and the very place object given
  // to Set, as their gestures are sent through the tab.
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->MovingBehaviour(), sector);
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->PlayerPlace(), place);
  EXPECT_TRUE(panel->ShowPutAll.Value());
  EXPECT_TRUE(sector->CanTakeItem.Value());
  EXPECT_FALSE(sector->IsLockedChest.Value());
  EXPECT_TRUE(panel->CanPutAll.Value());
  EXPECT_EQ(sector->Chest->SceneObjectId.Value(), chestId);

  EmptyChest();
  EXPECT_FALSE(sector->CanTakeItem.Value()) << "nothing to take";
}

TEST_F(InventorySectorTest, DoubleTapsMoveWholeStacksBetweenTheChestAndThePlayer) {
  sector->Chest->ChestItems.At(1)->OnDoubleClick();  // the stones
  Frame();

  EXPECT_EQ(InScene(chestStorage, 1), nullptr);
  // The pockets hold 12 stones at 1 and the chest's 20 join them: 12 + 20 = 32.
  EXPECT_EQ(CountAt(At::Pockets, 1), 32) << "onto the pockets' stones first";

  CellAt(At::Pockets, 2)->OnDoubleClick();  // the arrows
  Frame();
  EXPECT_EQ(ItemAt(At::Pockets, 2), nullptr);
  // Slot 1 was emptied by the stones a moment ago and lies between the logs at 0 and the cheese at
  // 2, so it is the first free one.
  const auto arrows = InScene(chestStorage, 1);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->Count(), 20);

  // A drop moves the whole stack to that very slot.
  sector->Chest->ChestItems.At(5)->OnDrop(Dragged(At::Pockets, 3));
  Frame();
  // The three cheeses stay a stack of their own in slot 5; they neither join the chest's cheese at
  // 2 nor go to the empty slot 3.
  EXPECT_EQ(InScene(chestStorage, 5)->Count(), 3);
}

TEST_F(InventorySectorTest, TakeAllClosesOnceTheChestsRegularSlotsAreEmpty) {
  sector->OnTakeClick();
  Frame();
  EXPECT_EQ(InScene(chestStorage, 0), nullptr);
  EXPECT_EQ(InScene(chestStorage, 2), nullptr);
  // The close callback runs once for the whole take-all, not once for each item moved.
  EXPECT_EQ(closes, 1);
}

// Two caps in the chest and room for one: the take-all leaves one behind and the form stays open.
TEST_F(InventorySectorTest, TakeAllThatLeavesAnItemBehindKeepsTheFormOpen) {
  // The cap type is read from the player's bag before anything is changed, so the test needs no
  // item id of its own.
  const auto cap = ItemAt(At::Bag, 6)->TypeId;
  EmptyChest();
  const auto type = statics->Data()->Inventory->Item(cap);
  Edit([&](CompositeModel& model) {
    auto storage = model.User().Inventories()->One(sceneContainer)->Storage(chestStorage);
    (void)storage->Add(type->New(1), 0);
    (void)storage->Add(type->New(1), 1);
  });
  Frame();
  // Fills the empty pocket slots 0 to 11 and then the bag slots 0 to 22 with caps, leaving bag
  // slot 23 as the only free place.
  for (int32_t index = 0; index < 12; ++index) {
    if (!ItemAt(At::Pockets, index)) Put(At::Pockets, index, cap);
  }
  for (int32_t index = 0; index < 23; ++index) {
    if (!ItemAt(At::Bag, index)) Put(At::Bag, index, cap);
  }
  ASSERT_TRUE(sector->CanTakeItem.Value()) << "one bag slot is free";
  sector->OnTakeClick();
  Frame();
  EXPECT_NE(ItemAt(At::Bag, 23), nullptr);
  // Either cap may be the one left behind; the test does not fix the order in which they are
  // taken.
  EXPECT_TRUE(InScene(chestStorage, 0) || InScene(chestStorage, 1));
  EXPECT_EQ(closes, 0);
  // One cap is still in the chest, so the button goes off for lack of room and not because the
  // chest is empty.
  EXPECT_FALSE(sector->CanTakeItem.Value()) << "no room left";
}

TEST_F(InventorySectorTest, PutAllMovesThePlayersItemsIntoTheChest) {
  sector->OnPutAllClick();
  Frame();
  // Pocket slots 1 and 2 held the stones and the arrows.
  EXPECT_EQ(ItemAt(At::Pockets, 1), nullptr) << "the stones went in";
  EXPECT_EQ(ItemAt(At::Pockets, 2), nullptr);
}

TEST_F(InventorySectorTest, DivideSplitsIntoTheStacksOwnStorage) {
  // Two in the chest: one at once into the chest's own first free regular slot.
  Edit([this](CompositeModel& model) {
    auto storage = model.User().Inventories()->One(sceneContainer)->Storage(chestStorage);
    // The count is set directly in the model. A stack of two can be split only into 1 + 1, so no
    // amount has to be asked for.
    storage->Items().OneAt(2)->StorableInfo->Count = 2;
  });
  Frame();
  sector->Chest->ChestItems.At(2)->OnClick(true);
  Frame();
  ASSERT_TRUE(panel->CanDivideItem.Value());
  panel->OnDivideClick();
  Frame();
  EXPECT_EQ(InScene(chestStorage, 2)->Count(), 1);
  // Slots 0 to 2 hold the logs, the stones and the cheese, so slot 3 is the first free one and
  // takes the split-off piece.
  ASSERT_NE(InScene(chestStorage, 3), nullptr);
  EXPECT_EQ(InScene(chestStorage, 3)->Count(), 1);

  // Three cheeses in the pockets: the split popup, with the pockets' free slot and the place.
  Select(At::Pockets, 3);
  // A stack of three can be split in more than one way, so this time the popup opens and nothing
  // is moved yet.
  panel->OnDivideClick();
  Frame();
  const auto split = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(split, nullptr);
  // The free slot is looked for in the pockets, where the stack lies, even though the tab is
  // showing the chest.
  EXPECT_EQ(split->FreeStorageId, pockets);
  EXPECT_EQ(split->FreeIndex, 6);
  EXPECT_EQ(split->PlayerPlace, place);
  split->Close();
  Frame();
}

TEST_F(InventorySectorTest, ALockedTreasureTakesOneRequiredKeyAGesture) {
  Show(treasureId);
  Frame();
  EXPECT_TRUE(sector->IsLockedChest.Value());
  // There is one cell for each required key, so two, although the storage has three keyholes.
  ASSERT_EQ(sector->LockedChest->KeysSlots.Count(), 2u);
  EXPECT_TRUE(panel->CanPutAll.Value()) << "the bag holds a required key";

  CellAt(At::Pockets, 3)->OnDoubleClick();  // cheese: no key
  Frame();
  // An item that is no required key is not moved, even though the keyhole is empty.
  EXPECT_EQ(InScene(treasureStorage, 0), nullptr);
  // Two keys in one stack let the test tell a move of one key from a move of the whole stack.
  Put(At::Bag, 20, kSectorKey, 2);
  CellAt(At::Bag, 20)->OnDoubleClick();
  Frame();
  ASSERT_NE(InScene(treasureStorage, 0), nullptr);
  // The treasure needs two keys and the stack has two, yet one gesture places a single key: 1 goes
  // in and 1 stays in the bag.
  EXPECT_EQ(InScene(treasureStorage, 0)->Count(), 1) << "exactly one key";
  EXPECT_EQ(CountAt(At::Bag, 20), 1);
  CellAt(At::Bag, 20)->OnDoubleClick();
  Frame();
  // Keyhole 0 is taken, and the next one in this storage is 9, so the second key cell maps to slot
  // 9 and not to slot 1.
  EXPECT_EQ(InScene(treasureStorage, 9)->Count(), 1) << "the next empty key cell's keyhole";
  EXPECT_TRUE(sector->LockedChest->IsEnough.Value());
  EXPECT_FALSE(panel->CanPutAll.Value()) << "enough keys placed";
  // Bag slot 9 holds another required key. With two keys placed the requirement is met, so the
  // gesture leaves it in the bag and keyhole 10 empty.
  CellAt(At::Bag, 9)->OnDoubleClick();
  Frame();
  EXPECT_EQ(InScene(treasureStorage, 10), nullptr) << "no key beyond the requirement";
  EXPECT_NE(ItemAt(At::Bag, 9), nullptr);
}

TEST_F(InventorySectorTest, PutAllOnALockedTreasureSuppliesTheKeys) {
  // This key and the one the player already has in bag slot 9 make up the two required; they come
  // from separate stacks.
  Put(At::Bag, 20, kSectorKey, 1);
  Show(treasureId);
  Frame();
  sector->OnPutAllClick();
  Frame();
  // One click supplies both keys, unlike a double tap, which places one at a time.
  EXPECT_EQ(sector->LockedChest->KeysOwnedCount.Value(), 2);
  EXPECT_EQ(ItemAt(At::Bag, 9), nullptr);
  // Put-all on a chest moves the stones too; on a locked treasure it is limited to the required
  // keys.
  EXPECT_NE(ItemAt(At::Pockets, 1), nullptr) << "no other item went in";
}

// A container that is not in the current scene: nothing to take or put, and no gesture moves.
TEST_F(InventorySectorTest, AContainerThatHasGoneOffersNothing) {
  // No object has the id -1, so the tab has no container behind it while the player's cells still
  // work through it.
  Show(-1);
  Frame();
  EXPECT_FALSE(sector->CanTakeItem.Value());
  EXPECT_FALSE(sector->IsLockedChest.Value());
  EXPECT_FALSE(panel->CanPutAll.Value());
  // The gesture and both buttons are called directly, whatever the flags above say, so the
  // handlers themselves have to cope with a missing container.
  CellAt(At::Pockets, 1)->OnDoubleClick();
  sector->OnTakeClick();
  sector->OnPutAllClick();
  Frame();
  // The 12 stones are untouched, and the take-all did not ask for the form to close, although
  // nothing was left to take.
  EXPECT_EQ(CountAt(At::Pockets, 1), 12);
  EXPECT_EQ(closes, 0);
}

}  // namespace
}  // namespace game
