// The locked treasure of the stand-in's new player (beside the camp chest, its loot at 1 and 2),
// its type made to take keys and its storage type given keyholes at 0 and, after the regular
// slots, at 9 and 10: the key cells' fill and gestures, and the key panel's counts, layout,
// defaults and open command.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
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
#include "game/view_models/modules/chest/chest_key_view_model.h"
#include "game/view_models/modules/chest/locked_chest_view_model.h"
#include "support/static_data_copy.h"
#include "support/view_models/player_items_fixture.h"
#include "support/view_models/recording_inventory_behaviour.h"

namespace game {
namespace {

// Checks the key cell and the key panel against a treasure whose static type and storage type are
// rewritten before the player's model is read. The fixture keeps the ids of the treasure, its
// container and its storage; its helpers use them to fill slots and to bind view models. A test
// lays its items, builds a cell or a panel, and reads the values after a frame has run. Gestures
// end in a shared recording behaviour, so a test compares its call list instead of looking for
// moved items. Derived fixtures vary the required keys and the icon by setting two fields before
// the common SetUp.
constexpr auto kKey = static_cast<InventoryItemTypeId>(400000);
constexpr auto kCheese = static_cast<InventoryItemTypeId>(50001);
constexpr int32_t kTreasureType = 100006;
constexpr auto kTreasureStorageType = static_cast<StorageTypeId>(250007);

class TreasureKeysTest : public test::PlayerItemsFixture {
 protected:
  void SetUp() override {
    // The edits go into a copy of the static data, which replaces the current data in one step
    // once both tables are done.
    auto data = test::CopyStaticData(*statics->Data());
    for (auto& type : *data->UserScene->Objects) {
      // An entry of the table may be null, so that is tested before its Id is read.
      if (!type || static_cast<int32_t>(type->Id) != kTreasureType) continue;
      // The row is replaced by an edited copy, not written through its pointer, so another holder
      // of the old row still sees it unchanged.
      auto edited = std::make_shared<SceneObjectType>(*type);
      // No list and an empty list differ: without a list the type loses its treasure part, while
      // an empty one keeps the part and asks for zero keys.
      if (requiredKeys) {
        // Copying the type copies just the pointer to its treasure part, so the part needs its own
        // copy before RequiredKeys is written.
        edited->TreasureInfo = std::make_shared<TreasureTypeInfo>(*type->TreasureInfo);
        edited->TreasureInfo->RequiredKeys = *requiredKeys;
      } else {
        edited->TreasureInfo = nullptr;
      }
      edited->InventoryRepresentationId = representation;
      type = edited;
    }
    for (auto& type : data->Inventory->Storages) {
      if (!type || type->Id != kTreasureStorageType) continue;
      auto edited = std::make_shared<InventoryStorageType>(*type);
      // The end of the range is exclusive: {9, 11} adds keyholes 9 and 10. With keyhole 0 that
      // makes three, in the order 0, 9, 10.
      edited->Slots.push_back(SlotRange{SlotTypeId::Keyhole, 9, 11});
      type = edited;
    }
    // The edited data must be in place before the base SetUp and the scene lookup below, since the
    // tests expect the treasure to have these keyholes.
    statics->Set(data);
    PlayerItemsFixture::SetUp();
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    const auto treasure =
        scene->Object([](const SceneObject& object) { return object.IsTreasure(); });
    // A failed ASSERT returns from SetUp here, before the pointer is dereferenced.
    ASSERT_NE(treasure, nullptr);
    // Plain ids are kept, not pointers into the model, because the read guard ends with SetUp. The
    // helpers look the objects up again under a guard or an edit of their own.
    treasureId = treasure->Id;
    sceneContainer = scene->Inventory()->Id();
    treasureStorage = scene->Inventory()->Storage(treasure.get())->Id();
  }
  // Nothing is hosted up front: each test builds its cells or panel itself, after laying out the
  // items they should show.
  void Host() override {}

  // Puts `count` items of the type into the treasure's slot, or empties it with 0.
  void InTreasure(int32_t index, InventoryItemTypeId typeId, int32_t count) {
    const auto type = statics->Data()->Inventory->Item(typeId);
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventories()->One(sceneContainer)->Storage(treasureStorage);
      // Whatever lies in the slot is removed first, so the call sets the content and does not add
      // to it: 1 key put over 2 leaves 1.
      if (const auto item = storage->Items().OneAt(index)) (void)storage->Remove(*item);
      if (count > 0) (void)storage->Add(type->New(count), index);
    });
    // The frame lets a panel that is already enabled take up the change, which the counting test
    // relies on when it fills keyholes 9 and 10 under an open panel.
    Frame();
  }

  // Builds the record of one key cell. The index is the cell's own keyhole and the type is the key
  // it stands for; the two are independent, so a cell at 0 can stand for a key that lies in 9.
  std::shared_ptr<KeyParams> KeyCell(int32_t index, InventoryItemTypeId typeId = kKey) {
    auto record = std::make_shared<KeyParams>();
    record->SetContainerId(sceneContainer).SetStorageId(treasureStorage).SetIndex(index);
    record->SetMovingBehaviour(behaviour);
    record->ItemTypeId = static_cast<int32_t>(typeId);
    record->ItemPlacingSlotTypeId = SlotTypeId::Keyhole;
    return record;
  }
  // Binds a cell as a host would: Set under a read guard, then Enable, then a frame. The inner
  // braces release the guard before the last two steps. A null record is accepted and gives an
  // empty cell.
  std::shared_ptr<ChestKeyViewModel> Key(const std::shared_ptr<KeyParams>& record) {
    auto cell = std::make_shared<ChestKeyViewModel>();
    {
      auto guard = Read();
      cell->Set(guard, record);
    }
    cell->Enable();
    Frame();
    return cell;
  }
  // The panel gets ids and shared objects, not a guard, so the treasure id may name an object that
  // the scene does not have.
  std::shared_ptr<LockedChestViewModel> Panel() {
    auto panel = std::make_shared<LockedChestViewModel>();
    panel->Set(LockedChestViewModel::State(treasureId, place, behaviour));
    panel->Enable();
    Frame();
    return panel;
  }
  // The panel's cells as "type@index" each.
  static std::vector<std::string> Layout(const LockedChestViewModel& panel) {
    std::vector<std::string> cells;
    for (const auto& cell : panel.KeysSlots) {
      // The type comes from the cell's record, so a cell whose keyhole is empty is listed too, for
      // example as "400000@9".
      cells.push_back(std::to_string(cell->ItemLocation()->ItemTypeId) + "@" +
                      std::to_string(cell->Index.Value()));
    }
    return cells;
  }
  // Gives container, storage and index joined by dots, the form in which the recording behaviour
  // writes a location. The two must stay alike, or the gesture tests fail on text alone.
  std::string Where(int32_t index) const {
    return std::to_string(sceneContainer) + "." + std::to_string(treasureStorage) + "." +
           std::to_string(index);
  }

  // Set before SetUp: the keys the treasure takes (none: no treasure part at all), the item type
  // standing for it.
  std::optional<std::vector<RequiredKeyInfo>> requiredKeys =
      std::vector<RequiredKeyInfo>{{static_cast<int32_t>(kKey), 3}};
  // The panel's icon is expected to show this item type; without a value it falls back to the
  // default one.
  std::optional<int32_t> representation = 450002;

  // Shared by the cells and panels of one test, so its calls add up until the test clears them.
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  int32_t treasureId = 0, sceneContainer = 0, treasureStorage = 0;
};

TEST_F(TreasureKeysTest, AKeyCellShowsItsTypeAndTheCountInItsKeyhole) {
  const auto empty = Key(KeyCell(0));
  // IsEmpty tells whether the cell has a record, not whether its keyhole holds a key: with 0 keys
  // it is still false, and it turns true for the null record below.
  EXPECT_FALSE(empty->IsEmpty.Value());
  EXPECT_EQ(empty->Count.Value(), 0);
  EXPECT_EQ(empty->ItemTypeId->TypeId.Value(), static_cast<int32_t>(kKey));
  EXPECT_FALSE(empty->ItemName.Value().value_or("").empty());
  EXPECT_EQ(empty->TooltipDescription.Value().Header, empty->ItemName.Value().value_or(""));
  EXPECT_EQ(empty->TooltipDescription.Value().InventoryItemTypeId, static_cast<int32_t>(kKey));
  EXPECT_FALSE(empty->IsHighlight.Value()) << "no selected cell in the record";

  InTreasure(9, kKey, 2);
  EXPECT_EQ(Key(KeyCell(9))->Count.Value(), 2);

  const auto none = Key(nullptr);
  EXPECT_TRUE(none->IsEmpty.Value());
  EXPECT_FALSE(none->IsSelected.Value());
}

// The cell lights up for a selected cell holding a key of its type, and for nothing else.
TEST_F(TreasureKeysTest, AKeyCellLightsUpForASelectedKeyOfItsType) {
  struct Case {
    const char* name;
    At at;
    int32_t index;
    bool select;
    bool lit;
  };
  // The lit case needs both conditions, a key in the other cell and that cell being selected; each
  // later row breaks one of them.
  const Case cases[] = {
      {"the bag's key, selected", At::Bag, 9, true, true},
      {"the bag's key, not selected", At::Bag, 9, false, false},
      {"logs in the pockets, selected", At::Pockets, 0, true, false},
      {"an empty bag slot, selected", At::Bag, 20, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto other = CellAt(c.at, c.index);
    other->SetSelected(c.select);
    // The cell's own keyhole is empty here, so the highlight rests on the record's key type and
    // not on what is placed.
    auto record = KeyCell(0);
    record->SelectedItem = other;
    EXPECT_EQ(Key(record)->IsHighlight.Value(), c.lit);
  }
  // A selected cell whose container has gone gives no highlight.
  auto stray = std::make_shared<InventoryParams>();
  // Storage and index are those of the bag's key; the container id alone is wrong, so it alone
  // must put the highlight out.
  stray->SetContainerId(-5).SetStorageId(bag).SetIndex(9);
  auto strayCell = std::make_shared<IntractableInventoryItemViewModel>();
  {
    auto guard = Read();
    strayCell->Set(guard, stray);
  }
  auto record = KeyCell(0);
  record->SelectedItem = strayCell;
  strayCell->SetSelected(true);
  EXPECT_FALSE(Key(record)->IsHighlight.Value());
}

TEST_F(TreasureKeysTest, KeyCellGesturesActOnTheFirstKeyholeHoldingTheirKey) {
  InTreasure(9, kKey, 1);
  InTreasure(10, kKey, 1);
  // Two cells of the key's type: either acts on the first keyhole holding one (9).
  for (const int32_t index : {0, 10}) {
    SCOPED_TRACE(index);
    behaviour->calls.clear();
    const auto cell = Key(KeyCell(index));
    cell->OnClick(true);
    EXPECT_TRUE(cell->IsSelected.Value());
    // The recorder notes the call and moves nothing, so keyhole 9 still holds its key on the
    // second pass.
    EXPECT_EQ(behaviour->calls, std::vector<std::string>{"OnItemSelected " + Where(9)});
    cell->OnClick(true);
    EXPECT_FALSE(cell->IsSelected.Value()) << "a click on a selected cell deselects";
    // The third click selects the cell again, so that the double click below starts from a
    // selected cell and its deselecting can be seen.
    cell->OnClick(true);
    behaviour->calls.clear();
    cell->OnDoubleClick();
    EXPECT_EQ(behaviour->calls, std::vector<std::string>{"MoveItem " + Where(9)});
    EXPECT_FALSE(cell->IsSelected.Value());
  }

  // A drop: a key of the cell's type is handed on as dragged; anything else is ignored.
  const auto cell = Key(KeyCell(0));
  behaviour->calls.clear();
  // Pocket slot 0 holds logs, bag slot 20 is empty, and the last drop has no source at all.
  cell->OnDrop(Dragged(At::Pockets, 0));
  cell->OnDrop(Dragged(At::Bag, 20));
  cell->OnDrop(nullptr);
  EXPECT_TRUE(behaviour->calls.empty());
  cell->OnDrop(Dragged(At::Bag, 9));
  // The location handed on is the source in the bag, not the keyhole under the drop; choosing the
  // target is left to the behaviour.
  EXPECT_EQ(behaviour->calls,
            std::vector<std::string>{
                "MoveItem " + test::RecordingInventoryBehaviour::Where(Dragged(At::Bag, 9).get())});

  cell->OnClick(true);
  // No cell is selected in this record, so the highlight is set by hand to give Disable something
  // to reset.
  cell->IsHighlight.Set(true);
  cell->Disable();
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_FALSE(cell->IsHighlight.Value());
}

// With no keyhole holding a key of the cell's type, the sector never gets another slot.
TEST_F(TreasureKeysTest, AKeyCellWithoutAPlacedKeyHandsNothingOn) {
  InTreasure(9, kCheese, 1);  // a keyhole holding another type
  const auto cell = Key(KeyCell(0));
  cell->OnClick(true);
  EXPECT_FALSE(cell->IsSelected.Value());
  // The click is still reported, but with no item, which is how the behaviour learns that nothing
  // is selected.
  EXPECT_EQ(behaviour->calls, std::vector<std::string>{"OnItemSelected none"});
  behaviour->calls.clear();
  cell->OnDoubleClick();
  EXPECT_TRUE(behaviour->calls.empty());
  EXPECT_EQ(cell->ItemLocation()->Index(), 0) << "the record keeps its keyhole";
}

TEST_F(TreasureKeysTest, ThePanelCountsTheKeysInTheKeyholes) {
  InTreasure(0, kKey, 1);
  InTreasure(4, kKey, 1);        // a regular slot: not counted
  Put(At::Pockets, 6, kKey, 1);  // the player's: not counted
  const auto panel = Panel();
  // The count needed comes from the type's RequiredKeys (3), and the count owned from keyhole 0
  // alone.
  EXPECT_EQ(panel->KeysNeededCount.Value(), 3);
  EXPECT_EQ(panel->KeysOwnedCount.Value(), 1);
  EXPECT_FALSE(panel->IsEnough.Value());
  EXPECT_EQ(panel->ChestTypeId.Value(), kTreasureType);
  EXPECT_FALSE(panel->Title.Value().value_or("").empty());
  EXPECT_EQ(panel->ChestIconIndex->TypeId.Value(), 450002);
  // Each required key gets a cell at the next keyhole in order, so keys 1, 2 and 3 land on 0, 9
  // and 10 and skip the regular slots between.
  EXPECT_EQ(Layout(*panel), (std::vector<std::string>{"400000@0", "400000@9", "400000@10"}));
  EXPECT_EQ(panel->KeysSlots.At(0)->Count.Value(), 1);
  ASSERT_NE(panel->KeysSlots.At(0)->ItemLocation()->MovingBehaviour(), nullptr);

  // The last key placed: enough at the next refresh.
  InTreasure(9, kKey, 1);
  InTreasure(10, kKey, 1);
  // One key in each of the three keyholes makes 3 of 3; the panel is not bound again in between.
  EXPECT_EQ(panel->KeysOwnedCount.Value(), 3);
  EXPECT_TRUE(panel->IsEnough.Value());
  EXPECT_EQ(panel->KeysSlots.At(2)->Count.Value(), 1);

  // Disabled: no cells and no counts, the title kept.
  const auto title = panel->Title.Value();
  panel->Disable();
  EXPECT_EQ(panel->KeysSlots.Count(), 0u);
  EXPECT_EQ(panel->KeysNeededCount.Value(), 0);
  EXPECT_EQ(panel->KeysOwnedCount.Value(), 0);
  EXPECT_FALSE(panel->IsEnough.Value());
  EXPECT_EQ(panel->ChestIconIndex->TypeId.Value(),
            LockedChestViewModel::DefaultInventoryItemTypeId);
  EXPECT_EQ(panel->Title.Value(), title);
}

TEST_F(TreasureKeysTest, OpenChestSendsTheOpeningFromThePlayersPlace) {
  for (const int32_t index : {0, 9, 10}) InTreasure(index, kKey, 1);
  const auto panel = Panel();
  // Opening is tried with every required key in place, so a missing command cannot be put down to
  // the count.
  ASSERT_TRUE(panel->IsEnough.Value());
  panel->OpenChest();
  Frame();
  EXPECT_EQ(Tags(), std::vector<std::string>{"Scene.OpenTreasure"});
}

class TreasureWithoutKeysTest : public TreasureKeysTest {
 protected:
  void SetUp() override {
    // Both fields are read in the base SetUp, so they have to be set before it is called. The list
    // is empty rather than absent, which keeps the treasure part.
    requiredKeys = std::vector<RequiredKeyInfo>{};
    representation = std::nullopt;
    TreasureKeysTest::SetUp();
  }
};

TEST_F(TreasureWithoutKeysTest, ATreasureTakingNoKeysShowsTheDefaults) {
  const auto panel = Panel();
  EXPECT_EQ(panel->KeysSlots.Count(), 0u);
  EXPECT_EQ(panel->KeysNeededCount.Value(), 0);
  // Zero keys owned of zero needed does not count as enough.
  EXPECT_FALSE(panel->IsEnough.Value());
  EXPECT_EQ(panel->ChestIconIndex->TypeId.Value(),
            LockedChestViewModel::DefaultInventoryItemTypeId);
  EXPECT_EQ(panel->ChestTypeId.Value(), kTreasureType);
}

// A second key type takes the keyholes after the first's; none is made beyond the last.
class TreasureOfTwoKeyTypesTest : public TreasureKeysTest {
 protected:
  void SetUp() override {
    // Together the two types ask for four keys while there are three keyholes, so the second type
    // gets one cell instead of two.
    requiredKeys = std::vector<RequiredKeyInfo>{{static_cast<int32_t>(kKey), 2},
                                                {static_cast<int32_t>(kCheese), 2}};
    TreasureKeysTest::SetUp();
  }
};

TEST_F(TreasureOfTwoKeyTypesTest, KeyPositionsRunOnAndStopAtTheLastKeyhole) {
  InTreasure(10, kCheese, 1);
  const auto panel = Panel();  // logs: more keys than keyholes
  EXPECT_EQ(Layout(*panel), (std::vector<std::string>{"400000@0", "400000@9", "50001@10"}));
  // The count needed stays at 2 + 2 = 4, although just three cells fit.
  EXPECT_EQ(panel->KeysNeededCount.Value(), 4);
  EXPECT_EQ(panel->KeysOwnedCount.Value(), 1);
}

// The treasure gone from the scene: the defaults, and nothing read from it.
TEST_F(TreasureKeysTest, ATreasureThatLeftTheSceneShowsTheDefaults) {
  // A key lies in the real treasure, so an owned count of 0 at the end shows that the panel did
  // not read it.
  InTreasure(0, kKey, 1);
  const auto panel = Panel();
  ASSERT_EQ(panel->KeysSlots.Count(), 3u);
  panel->Disable();
  // The treasure itself stays in the scene; an id that matches no object stands for one that has
  // left. The panel is disabled before it is bound anew.
  panel->Set(LockedChestViewModel::State(-1, place, behaviour));
  panel->Enable();
  Frame();
  EXPECT_EQ(panel->KeysSlots.Count(), 0u);
  EXPECT_EQ(panel->KeysOwnedCount.Value(), 0);
}

}  // namespace
}  // namespace game
