/*
 * The inventory screen's buttons act on the selected cell: use, divide and delete are offered by
 * what the item is, where it lies and what room is left. A hosting screen makes itself the
 * behaviour of the panel's cells, so a click on a cell reaches it as a selection and a press on
 * the panel reaches it as an action. Each test selects a cell, presses a button, runs a frame and
 * then checks the model, the popups, the sounds or the request tags. A request without an answer
 * blocks further presses, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/inventory/note_content_popup_navigation.h"
#include "game/view_models/modules/inventory/base_inventory_form_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "support/recording_game_notifications.h"
#include "support/recording_sound_service.h"
#include "support/served_static_data.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// The base as a derived screen uses it: it keeps the panel and makes itself its behaviour.
class HostingScreen final : public BaseInventoryViewModel {
 public:
  VIEW_MODEL(HostingScreen, BaseInventoryViewModel)

  void Host(const std::shared_ptr<InventoryViewModel>& panel,
            const std::shared_ptr<HostingScreen>& self) {
    // The screen owns the panel, and the panel gets the screen back as its behaviour. That way
    // back must be weak, or the pair would keep each other alive.
    BaseInventory = panel;
    panel->Set(nullptr, self);
  }
};

class BaseInventoryViewModelTest : public test::PlayerItemsFixture {
 protected:
  void SetUp() override {
    // The texts are registered before the base setup, so a button label resolved while the screen
    // comes up already finds its words.
    localization->texts[BaseInventoryViewModel::InventoryButtonUseButtonKey] = "Use";
    localization->texts[BaseInventoryViewModel::InventoryButtonEquipButtonKey] = "Equip";
    localization->texts[BaseInventoryViewModel::InventoryButtonLearnButtonKey] = "Learn";
    localization->texts[BaseInventoryViewModel::InventoryDeletePopupHeaderKey] = "Delete?";
    PlayerItemsFixture::SetUp();
  }
  // The base fixture calls this hook during its setup. The panel is attached before the screen is
  // enabled, and cellBehaviour lets the fixture's cells report to the same screen.
  void Host() override {
    screen = std::make_shared<HostingScreen>();
    screen->Host(panel, screen);
    cellBehaviour = screen;
    screen->Enable();
  }

  std::shared_ptr<HostingScreen> screen;
};

TEST_F(BaseInventoryViewModelTest, TheButtonsFollowTheSelectedItem) {
  // Buttons() reads as can use, can divide, can delete, then the label of the use button. With
  // nothing selected the three flags are 0 and the label falls back to Use.
  EXPECT_EQ(Buttons(), "0 0 0 Use") << "nothing selected";
  struct Case {
    At at;
    int32_t index;
    const char* buttons;
    const char* why;
  };
  // The label and the first flag are separate: the worn axe keeps Equip although it has nowhere to
  // go. A worn backpack with items in it cannot even be deleted, while the cap in the bag can be
  // equipped and deleted but, being single, not divided.
  const Case cases[] = {
      {At::Pockets, 3, "1 1 1 Use", "cheese: eaten, and three divide into a free pocket"},
      {At::Pockets, 0, "0 1 1 Use", "logs: nothing to use"},
      {At::Pockets, 5, "0 1 1 Use", "fuel"},
      {At::Bag, 6, "1 0 1 Equip", "the cap fits the free head slot"},
      {At::Bag, 5, "1 0 1 Equip", "a second axe replaces the worn one"},
      {At::Bag, 7, "1 0 1 Learn", "the blueprint"},
      {At::Bag, 10, "1 0 1 Use", "the treasure map opens"},
      {At::Bag, 4, "1 0 1 Use", "a single soup divides into nothing"},
      {At::Equipment, 0, "0 0 0 Use", "the worn backpack holding items"},
      {At::Equipment, 6, "0 0 1 Equip", "the worn axe: the horse's storage takes other types"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Select(c.at, c.index);
    EXPECT_EQ(Buttons(), c.buttons);
  }
}

TEST_F(BaseInventoryViewModelTest, ASelectionThatTurnedStaleResetsTheButtons) {
  const auto cheese = Select(At::Pockets, 3);
  ASSERT_EQ(Buttons(), "1 1 1 Use");
  // The flag is turned off on the cell itself, behind the screen's back, so the screen is marked
  // dirty to make it look again. It then offers nothing, yet still remembers the cell.
  cheese->SetSelected(false);
  screen->MarkAsDirty();
  Frame();
  EXPECT_EQ(Buttons(), "0 0 0 Use") << "a cell whose flag was turned off";
  EXPECT_EQ(screen->SelectedItem(), cheese) << "is still the one selected";

  Select(At::Pockets, 1);
  ASSERT_EQ(Buttons(), "0 1 1 Use");
  // Here the cell stays selected and its item disappears, which must clear the buttons as well.
  Empty(At::Pockets, 1);
  EXPECT_EQ(Buttons(), "0 0 0 Use") << "the selected slot emptied";

  // Selecting another cell deselects the one before.
  const auto first = Select(At::Pockets, 0);
  const auto second = Select(At::Bag, 0);
  EXPECT_FALSE(first->IsSelected.Value());
  EXPECT_TRUE(second->IsSelected.Value());
  // Disabling the screen drops the selection on both sides: the cell's flag and the screen's
  // pointer.
  screen->Disable();
  EXPECT_FALSE(second->IsSelected.Value()) << "disabling deselects";
  EXPECT_EQ(screen->SelectedItem(), nullptr);
}

TEST_F(BaseInventoryViewModelTest, BackpacksFollowWhatTheWornOneHolds) {
  InventoryItemTypeId backpackType{};
  {
    // The guard lives in its own block, so the model is free again before Put() edits it.
    auto guard = Read();
    backpackType = guard.Model()->User().Inventory()->Equipment()->Items().OneAt(0)->TypeId;
  }
  Put(At::Pockets, 6, backpackType);
  Select(At::Pockets, 6);
  EXPECT_EQ(Buttons(), "0 0 1 Equip") << "a backpack beside a worn one that holds items";

  Edit([](CompositeModel& model) {
    auto worn = model.User().Inventory()->Backpack();
    // Emptying the worn backpack is what changes the answer. The selection stays on the spare one
    // in the pockets, whose use flag goes from 0 to 1 without a new click.
    for (const auto& item : worn->Items().All()) (void)worn->Remove(*item);
  });
  Frame();
  EXPECT_EQ(Buttons(), "1 0 1 Equip") << "the worn one emptied";
  Select(At::Equipment, 0);
  EXPECT_EQ(Buttons(), "0 0 1 Use") << "the emptied worn backpack may be deleted";
}

// Ownership is the subject here: once the form lets go, neither the cells, the panel nor an open
// confirmation may keep the screen alive.
TEST_F(BaseInventoryViewModelTest, AScreenLeftByItsFormIsFreedWithItsPanelAndCells) {
  const auto cell = Select(At::Pockets, 3);
  panel->OnDeleteClick();  // a confirmation left open holds the screen weakly
  Frame();
  // Weak pointers are taken while the objects exist, so their end can be seen after the resets.
  const std::weak_ptr<HostingScreen> weakScreen = screen;
  const std::weak_ptr<InventoryViewModel> weakPanel = panel;
  const std::weak_ptr<IntractableInventoryItemViewModel> weakCell = cell;
  screen->Disable();
  panel->Disable();
  screen.reset();
  panel.reset();
  // The fixture's cellBehaviour was set to the screen and is not cleared here, so the screen can
  // expire only if that reference does not own it.
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakPanel.expired());
  EXPECT_FALSE(weakCell.expired()) << "the test still holds the cell";
  const auto alert = OpenPopup<AlertPopupNavigation>();
  ASSERT_NE(alert, nullptr);
  // The popup outlives the screen, so its answer arrives with no one to act on it. No request is
  // made and the three cheeses stay.
  alert->Click(DialogButton::Yes);  // the screen has gone: nothing is sent
  Frame();
  EXPECT_TRUE(Tags().empty());
  EXPECT_EQ(CountAt(At::Pockets, 3), 3);
}

TEST_F(BaseInventoryViewModelTest, DivideAtAChestNeedsRoomInTheChestAndAtABenchInThePockets) {
  // The sector's chest and bench, their container and storages.
  int32_t sceneContainer = 0, chest = 0, bench = 0;
  {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    sceneContainer = scene->Inventory()->Id();
    // The first chest and the first bench found are kept, because a storage id that is already set
    // is not overwritten. Objects without a storage are passed over.
    for (const auto& [id, object] : *scene->Objects()) {
      if (!object || !object->StorageInfo) continue;
      if (object->IsChest() && !chest) chest = object->StorageInfo->StorageId;
      if (object->IsBench() && !bench) bench = object->StorageInfo->StorageId;
    }
  }
  ASSERT_NE(chest, 0);
  ASSERT_NE(bench, 0);
  // Storages in the scene are not shown by the player's panel, so a cell is built by hand with the
  // screen as its behaviour. Its click then selects it as a panel cell's would.
  const auto select = [&](int32_t storage, int32_t index) {
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(sceneContainer).SetStorageId(storage).SetIndex(index);
    location->SetMovingBehaviour(screen);
    auto cell = std::make_shared<IntractableInventoryItemViewModel>();
    {
      auto guard = Read();
      cell->Set(guard, location);
    }
    // The fixture keeps the cell, so that it is still alive after the lambda returns.
    ownCells.push_back(cell);
    cell->OnClick(true);
    Frame();
  };
  // Fills every free regular slot of the storage with a stone.
  const auto fill = [&](int32_t storage) {
    const auto stone = ItemAt(At::Pockets, 1)->TypeId;
    const auto type = statics->Data()->Inventory->Item(stone);
    Edit([&](CompositeModel& model) {
      auto* container = model.User().Inventories()->One(sceneContainer);
      auto target = container->Storage(storage);
      // Each stone takes the slot just found free, so the next search moves on and the loop ends
      // when FreeIndex() returns nothing. Stones go in one to a slot, which uses up slots rather
      // than filling stacks.
      while (const auto free = target->Slots().FreeIndex(SlotTypeId::Regular)) {
        (void)target->Add(type->New(1), *free);
      }
    });
    Frame();
  };

  select(chest, 2);  // four cheeses
  EXPECT_TRUE(panel->CanDivideItem.Value()) << "a free slot in the chest";
  // The selection is not renewed: filling the chest alone must turn the divide button off.
  fill(chest);
  EXPECT_FALSE(panel->CanDivideItem.Value()) << "the pockets' room does not count at a chest";

  select(bench, 0);
  // The bench is filled as well, to show that its own room plays no part. The stones went into the
  // scene's storages, so the pockets still have a free slot for the half.
  fill(bench);
  EXPECT_TRUE(panel->CanDivideItem.Value()) << "at a bench the split goes to the pockets";
}

TEST_F(BaseInventoryViewModelTest, TheSlotChoiceOfAnEquipmentStorage) {
  // 900061 a sword, 900062 and 900063 helmets of armour 5 and 1; 900500 a storage of two head
  // slots and a weapon slot.
  auto data = test::ServedStaticData();
  // In "r" the slots run from "s" up to but not including "e": 0 to 2 gives head slots 0 and 1,
  // and 2 to 3 gives weapon slot 2. The item's "p" names the slot type it fits, 103 or 106.
  const auto added = test::ReadStaticData(
      R"({"i":{"i":[{"i":900061,"q":{"p":[106],"b":{"a":9},"w":{"a":1}}},)"
      R"({"i":900062,"q":{"p":[103],"b":{"r":5}}},{"i":900063,"q":{"p":[103],"b":{"r":1}}}],)"
      R"("s":[{"i":900500,"r":[{"i":103,"s":0,"e":2},{"i":106,"s":2,"e":3}]}]}})");
  for (const auto& type : added->Inventory->Items) data->Inventory->Items.push_back(type);
  for (const auto& type : added->Inventory->Storages) data->Inventory->Storages.push_back(type);
  // The caches are built again after the additions and before the data is published, so that
  // lookups by id find the new items and the new storage type.
  data->BuildCaches();
  statics->Set(data);
  int32_t rack = 0;
  // The player gets a storage of the new type, and its generated id is kept for the lambdas below.
  Edit([&rack](CompositeModel& model) {
    rack = model.User().Inventory()->NewStorage(static_cast<StorageTypeId>(900500)).Id();
  });
  const auto type = [&data](int32_t id) {
    return data->Inventory->Item(static_cast<InventoryItemTypeId>(id));
  };
  // The rack is emptied before it is filled, so no case depends on the one before. Slots 0 and 1
  // are the head slots, and weapon slot 2 stays empty throughout.
  const auto fill = [&](std::optional<int32_t> first, std::optional<int32_t> second) {
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventory()->Storage(rack);
      for (const auto& item : storage->Items().All()) (void)storage->Remove(*item);
      if (first) (void)storage->Add(type(*first)->New(1), 0);
      if (second) (void)storage->Add(type(*second)->New(1), 1);
    });
  };
  const auto choice = [&](int32_t typeId) {
    // The guard stays in scope for the whole call, because the storage and the inventory passed on
    // are references into the guarded model.
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Inventory();
    return screen->GetAvailableSlotIndex(type(typeId).get(), *inventory->Storage(rack), *inventory);
  };
  struct Case {
    std::optional<int32_t> first, second;
    int32_t item;
    std::optional<int32_t> slot;
    const char* why;
  };
  // In the third case the candidate has armour 5: slot 0 holds armour 1, which is worse, so 0 is
  // chosen over slot 1 with an equal helmet. In the fourth the candidate has armour 1 and both
  // slots hold 5, so nothing is worse and the choice falls back to the first slot.
  const Case cases[] = {
      {{}, {}, 900062, 0, "both free: the first"},
      {900062, {}, 900062, 1, "a free slot before a worse item"},
      {900063, 900062, 900062, 0, "no free slot: the first with a worse item"},
      {900062, 900062, 900063, 0, "none worse: the first without a filled storage of its own"},
      {{}, {}, 900061, 2, "a weapon into the free weapon slot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fill(c.first, c.second);
    EXPECT_EQ(choice(c.item), c.slot);
  }
  // A weapon replaces the worn one even where a worse weapon would be kept.
  EXPECT_EQ(choice(900061), 2);
  {
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Inventory();
    const auto& hero = *inventory->Equipment();
    const int32_t axeSlot = 6;
    EXPECT_EQ(screen->GetAvailableSlotIndex(type(900061).get(), hero, *inventory), axeSlot)
        << "the worn axe's slot, before any free one";
    // A missing item type is accepted and yields no slot.
    EXPECT_EQ(screen->GetAvailableSlotIndex(nullptr, hero, *inventory), std::nullopt);
  }
  // The better of two: attack, then armour; equal values and other pairs give none.
  EXPECT_EQ(screen->GetBetterItem(type(900062), type(900063)), type(900062));
  // The same pair the other way round gives the same winner, so the order of the arguments does
  // not matter.
  EXPECT_EQ(screen->GetBetterItem(type(900063), type(900062)), type(900062));
  EXPECT_EQ(screen->GetBetterItem(type(900062), type(900062)), nullptr);
  // The sword has just attack and the helmet just armour, so there is no common value to compare
  // and no winner.
  EXPECT_EQ(screen->GetBetterItem(type(900061), type(900062)), nullptr);
}

TEST_F(BaseInventoryViewModelTest, UseEatsLearnsOpensTheMapAndEquips) {
  // The type is noted before the press, to be compared with the sound, which is recorded under the
  // item's type id.
  InventoryItemTypeId cheese = ItemAt(At::Pockets, 3)->TypeId;
  Select(At::Pockets, 3);
  panel->OnApplyClick();
  Frame();
  // The count drops from three to two within one frame, with no request tag involved.
  EXPECT_EQ(CountAt(At::Pockets, 3), 2) << "one eaten at once";
  EXPECT_EQ(sound->ItemSounds(), std::vector<int32_t>{static_cast<int32_t>(cheese)});

  const auto cap = ItemAt(At::Bag, 6)->TypeId;
  Select(At::Bag, 6);
  panel->OnApplyClick();
  Frame();
  ASSERT_NE(ItemAt(At::Equipment, head), nullptr);
  EXPECT_EQ(ItemAt(At::Equipment, head)->TypeId, cap) << "into the free head slot";
  EXPECT_EQ(sound->Events().back().first, SoundEventId::SlotEquippedHead);

  Select(At::Bag, 7);
  panel->OnApplyClick();
  Frame();
  // The earlier steps left no tag: eating and equipping changed the model here, and learning the
  // blueprint is the first to send a request.
  EXPECT_EQ(Tags(), std::vector<std::string>{"Inventory.ApplyBlueprint"});

  // While the server has not answered the learning, a press of use is ignored.
  Select(At::Pockets, 3);
  // The blueprint request is still open, so this press must change nothing: the cheese stays at
  // the two left by the first step.
  panel->OnApplyClick();
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 3), 2);
}

TEST_F(BaseInventoryViewModelTest, UseOpensATreasureMap) {
  Select(At::Bag, 10);
  panel->OnApplyClick();
  Frame();
  // The map is used by a request, as the blueprint is, under a tag of its own.
  EXPECT_EQ(Tags(), std::vector<std::string>{"Inventory.ApplyTreasureMap"});
}

// The flag is set before the base setup, so the player's world is built with a dead hero from the
// start.
class DeadHeroInventoryTest : public BaseInventoryViewModelTest {
 protected:
  void SetUp() override {
    heroDead = true;
    BaseInventoryViewModelTest::SetUp();
  }
};

TEST_F(DeadHeroInventoryTest, NothingIsUsedButEquipmentStillGoesOn) {
  // Cheese is used in the model and a blueprint by a request, so both routes are tried: the stack
  // keeps its three and makes no sound, and no tag is sent for the blueprint.
  Select(At::Pockets, 3);
  panel->OnApplyClick();
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 3), 3);
  EXPECT_TRUE(sound->ItemSounds().empty());
  Select(At::Bag, 7);
  panel->OnApplyClick();
  Frame();
  EXPECT_TRUE(Tags().empty());
}

TEST_F(BaseInventoryViewModelTest, DivideSplitsTwoAtOnceAndOpensThePopupForMore) {
  // Two divide in just one way, so one waterskin moves to slot 6 at once and no popup opens.
  Select(At::Pockets, 4);  // two waterskins
  panel->OnDivideClick();
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 4), 1);
  EXPECT_EQ(CountAt(At::Pockets, 6), 1) << "the first free regular slot";
  EXPECT_EQ(popups->Current(), nullptr);

  // Three leave a choice of amounts, so the popup is given both ends of the move: slot 3 as the
  // source and slot 7 as the target. Slot 6 is no longer free, as the waterskin from the step
  // above lies there.
  Select(At::Pockets, 3);  // three cheeses
  panel->OnDivideClick();
  Frame();
  const auto split = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->ContainerId, container);
  EXPECT_EQ(split->StorageId, pockets);
  EXPECT_EQ(split->Index, 3);
  EXPECT_EQ(split->FreeContainerId, container);
  EXPECT_EQ(split->FreeStorageId, pockets);
  EXPECT_EQ(split->FreeIndex, 7);
  EXPECT_EQ(split->PlayerPlace, nullptr);
  EXPECT_EQ(CountAt(At::Pockets, 3), 3) << "the popup moves, not the button";
}

TEST_F(BaseInventoryViewModelTest, DeleteRemovesOnlyTheConfirmedStack) {
  // The slot was refilled while the popup was open: nothing is removed.
  Select(At::Pockets, 2);
  panel->OnDeleteClick();
  Frame();
  const auto stale = OpenPopup<AlertPopupNavigation>();
  ASSERT_NE(stale, nullptr);
  const auto arrows = ItemAt(At::Pockets, 2)->TypeId;
  // The new stack has the same type and the same slot, so those two cannot tell it from the one
  // the player confirmed. The old popup's Yes must still leave the five arrows alone.
  Empty(At::Pockets, 2);
  Put(At::Pockets, 2, arrows, 5);
  stale->Click(DialogButton::Yes);
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 2), 5);
  EXPECT_TRUE(Tags().empty());
  EXPECT_EQ(Buttons(), "0 0 0 Use");

  Select(At::Pockets, 1);
  panel->OnDeleteClick();
  Frame();
  auto alert = OpenPopup<AlertPopupNavigation>();
  ASSERT_NE(alert, nullptr);
  // A new popup must have opened, since the answer to the old one has already been given.
  ASSERT_NE(alert, stale);
  EXPECT_EQ(alert->Buttons, DialogButton::Yes | DialogButton::Cancel);
  EXPECT_EQ(alert->Title, "Delete?");
  EXPECT_TRUE(alert->IsCancellable);
  alert->Click(DialogButton::Cancel);
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 1), 12) << "cancelled";
  EXPECT_TRUE(Tags().empty());

  // The same popup object is answered again, now with Yes. Cancelling had sent nothing, so the one
  // tag seen here comes from this answer.
  alert->Click(DialogButton::Yes);
  Frame();
  EXPECT_EQ(Tags(), std::vector<std::string>{"Inventory.RemoveItem"});
  EXPECT_EQ(Buttons(), "0 0 0 Use");

  // While the removal waits for the server, the buttons ignore presses.
  const auto records = popups->Records().size();
  Select(At::Pockets, 0);
  panel->OnDeleteClick();
  // Divide is held back by the same pending request: the 35 logs stay together in their slot.
  panel->OnDivideClick();
  Frame();
  EXPECT_EQ(popups->Records().size(), records) << "no second confirmation";
  EXPECT_EQ(CountAt(At::Pockets, 0), 35) << "no divide";
}

// 900071 a Defenders' note, of which the player holds all three; 900072 a Wizards' note, of which
// the player holds none.
class FactionNotesInventoryTest : public BaseInventoryViewModelTest {
 protected:
  // Two things are prepared at different times: the collected notes go in through adjustWorld,
  // which must be set before the base setup builds the world, and the item types are added once
  // that setup has run.
  void SetUp() override {
    adjustWorld = [](UserGameData& data) {
      auto defenders = std::make_shared<CollectedNotes>();
      defenders->Type = FactionNoteType::Defenders;
      defenders->All = {0, 1, 2};
      if (!data.Factions->Notes) data.Factions->Notes = std::make_shared<UserFactionsNotesData>();
      // The list is replaced with the Defenders' entry alone, so for the Wizards the player starts
      // with no note at all.
      data.Factions->Notes->All = {defenders};
    };
    BaseInventoryViewModelTest::SetUp();
    auto served = test::ServedStaticData();
    const auto added = test::ReadStaticData(
        R"({"i":{"i":[{"i":900071,"a":{"t":2}},{"i":900072,"a":{"t":1}}],"s":[]}})");
    for (const auto& type : added->Inventory->Items) served->Inventory->Items.push_back(type);
    served->BuildCaches();
    // The new types are published before Put() places items of those types.
    statics->Set(served);
    Put(At::Pockets, 6, static_cast<InventoryItemTypeId>(900071));
    Put(At::Pockets, 7, static_cast<InventoryItemTypeId>(900072));
  }
};

TEST_F(FactionNotesInventoryTest, ANoteShowsTheNewestOneOrTellsThatAllWereRead) {
  // The unread kind comes first: using it takes the item out of the pocket, opens the popup for
  // the Wizards and plays the item's sound, with no toast.
  Select(At::Pockets, 7);
  panel->OnApplyClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Pockets, 7), nullptr) << "the note was used";
  const auto note = OpenPopup<NoteContentPopupNavigation>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Type, FactionNoteType::Wizards);
  EXPECT_TRUE(notifications->Queued().empty());
  EXPECT_EQ(sound->ItemSounds(), std::vector<int32_t>{900072});

  // With notes 0, 1 and 2 already collected there is nothing new to show, so the player gets a
  // single top notification with the already-read text.
  Select(At::Pockets, 6);
  panel->OnApplyClick();
  Frame();
  ASSERT_EQ(notifications->Queued().size(), 1u);
  const auto toast =
      std::dynamic_pointer_cast<const SimpleGameNotification>(notifications->Queued()[0]);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->LocalizationKey(), "l10n:notification/note-already-read#label");
  EXPECT_TRUE(toast->IsTopNotification());
}

// A navigation with nothing but a name, which the form service's record is later compared with.
class ToolForm final : public core::FormNavigation<ToolForm> {
 public:
  ToolForm() : FormNavigation("ToolForm") {}
};
// A navigation of the wrong kind: it is a popup, so a form typed for ToolForm must refuse it.
class ToolPopup final : public core::PopupNavigation<ToolPopup> {
 public:
  ToolPopup() : PopupNavigation("ToolPopup") {}
};
// It adds nothing to the template, so storing and closing the navigation is the base's work.
class ToolFormViewModel final : public BaseInventoryFormViewModel<ToolForm> {
 public:
  VIEW_MODEL(ToolFormViewModel, BaseInventoryFormViewModel<ToolForm>)
};

TEST_F(BaseInventoryViewModelTest, TheFormBaseTakesItsOwnNavigationAndClosesIt) {
  const auto form = std::make_shared<ToolFormViewModel>();
  EXPECT_THROW(form->Close(), base::InvalidOperationException) << "nothing to close yet";
  // The cast fails before anything is stored, so the form is left without a navigation, just as it
  // was. Null, on the other hand, is accepted below.
  EXPECT_THROW(form->SetNavigation(std::make_shared<ToolPopup>()), base::InvalidCastException);
  EXPECT_EQ(form->Navigation(), nullptr) << "nothing stored";
  form->SetNavigation(nullptr);
  EXPECT_EQ(form->Navigation(), nullptr);

  const auto navigation = std::make_shared<ToolForm>();
  // The navigation is opened and given a frame before the form gets it, since Close() needs an
  // open one to act on.
  navigation->Open();
  Frame();
  form->SetNavigation(navigation);
  EXPECT_EQ(form->Navigation(), navigation);
  // The form closes what it was given and does not forget it, which is why a second Close() below
  // reaches the same navigation and throws.
  form->Close();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  const auto records = forms->Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().name, "ToolForm");
  EXPECT_THROW(form->Close(), base::InvalidOperationException)
      << "closing again meets the navigation's own state rule";
}

}  // namespace
}  // namespace game
