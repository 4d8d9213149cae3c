/*
 * Exercises an inventory cell against the storages of a signed-in player: which drops it accepts,
 * what clicks and drags report, what it shows for a filled, free or absent slot, and how it
 * follows model changes. The fixture reads the storage ids once; Cell() then fills a cell under a
 * read guard, enables it and runs a frame, while Edit() changes the model. A cell given the shared
 * recording behaviour reports its gestures there, and one without it sends a drop straight to the
 * model. Several tests compare a long-lived cell with one freshly filled over the same slot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "support/fake_gameplay_model.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_inventory_behaviour.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using CellCalls = std::vector<std::string>;

// Over the stand-in's new player: pockets 0-5 hold logs, stones, arrows, cheese, water and fuel;
// the equipment wears the backpack at 0 and the axe at 6; the bag holds eleven stacks, the cap at
// 6, and is free from 11.
class IntractableInventoryItemViewModelTest : public test::SceneSwitchFixture {
 protected:
  enum class At { Pockets, Equipment, Bag };

  void SetUp() override {
    SceneSwitchFixture::SetUp();
    // Moves issued by the cells join the player's queue of preliminary actions.
    SignInWorld(
        [](UserGameData& data) { data.PreliminaryData = std::make_shared<UserPreliminaryData>(); });
    // ... at the clock's time, after the world's last normalization.
    dynamic_cast<test::RecordingNormalizer&>(*core::PullRequired<INormalizer>()).normalizedTo =
        clock->UtcNow();
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto* inventory = guard.Model()->User().Inventory();
    // Taken from the pockets but used for all three storages: Location() and Dragged() pair this
    // one container id with whichever storage id is asked for.
    container = inventory->Pockets()->InventoryId();
    pockets = inventory->Pockets()->Id();
    equipment = inventory->Equipment()->Id();
    bag = inventory->Backpack()->Id();
    const auto& equipmentType = inventory->Equipment()->Type();
    // The slot indices come from the equipment's own type, not from constants. Dereferencing
    // begin() requires that the type has at least one head slot, and one chest slot on the next
    // line.
    head = *equipmentType.SlotsOf(SlotTypeId::Head).begin();
    chest = *equipmentType.SlotsOf(SlotTypeId::Chest).begin();
  }

  // The bag is the fallback of the chain, so a value added to At would silently resolve to the bag
  // until it gets a branch here.
  int32_t StorageOf(At at) const {
    return at == At::Pockets ? pockets : at == At::Equipment ? equipment : bag;
  }

  // Passing false for withBehaviour leaves the location without a screen to report to. That
  // changes what the cell does: drops move the item in the model, taps select nothing, and a worn
  // item is not compared with the one in the cell.
  std::shared_ptr<InventoryParams> Location(At at, int32_t index, bool withBehaviour = true) {
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(container).SetStorageId(StorageOf(at)).SetIndex(index);
    if (withBehaviour) location->SetMovingBehaviour(behaviour);
    return location;
  }

  // A cell over `location`, enabled as its view would enable it.
  std::shared_ptr<IntractableInventoryItemViewModel> Cell(
      const std::shared_ptr<InventoryParams>& location) {
    auto cell = std::make_shared<IntractableInventoryItemViewModel>();
    {
      // The guard lives only in this block, so it is released before Enable() and Frame() run. A
      // null location is accepted and gives a padding cell.
      auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
      cell->Set(guard, location);
    }
    cell->Enable();
    Frame();
    return cell;
  }

  // The three ids of a dragged cell, as the drop binding sends them.
  std::shared_ptr<IItemLocation> Dragged(At at, int32_t index) const {
    auto from = std::make_shared<ItemLocationParams>();
    from->SetContainerId(container).SetStorageId(StorageOf(at)).SetIndex(index);
    return from;
  }

  // Gives nullopt both for an unknown storage and for a free slot, so a nullopt result alone does
  // not tell the two apart. It opens its own read guard, so callers need not hold one.
  std::optional<int32_t> TypeAt(At at, int32_t index) {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto storage = guard.Model()->User().Inventory()->Storage(StorageOf(at));
    const auto item = storage ? storage->Items().OneAt(index) : nullptr;
    return item ? std::optional<int32_t>(static_cast<int32_t>(item->TypeId)) : std::nullopt;
  }

  // 900051 a PvP chest (the raids allow three), 900052 a sword, beside the served rows.
  void AddCellTestRows() {
    auto data = test::ServedStaticData();
    // The extra rows are parsed into a separate data object and appended to the served ones. The
    // caches are built after that and before the data is set, so that they take the added rows in.
    // Tests call this before they look up 900051 or 900052.
    const auto added =
        test::ReadStaticData(R"({"i":{"i":[{"i":900051,"t":{"m":1},"v":{"e":60}},)"
                             R"({"i":900052,"t":{"m":1},"q":{"p":[106],"b":{"a":9}}}],"s":[]}})");
    for (const auto& type : added->Inventory->Items) data->Inventory->Items.push_back(type);
    data->BuildCaches();
    statics->Set(data);
  }

  // Keeps the order of the events and drops the object each was played for. The list grows over
  // the whole test, so later checks look at back() or compare sizes.
  std::vector<SoundEventId> Sounds() const {
    std::vector<SoundEventId> events;
    for (const auto& [event, object] : sound->Events()) events.push_back(event);
    return events;
  }

  // One recorder serves all cells that a test builds, so its calls add up across cells unless the
  // test clears them.
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  int32_t container = 0, pockets = 0, equipment = 0, bag = 0, head = 0, chest = 0;

 private:
  // Initialised while the fixture is constructed, after its base class but before SetUp().
  // IAutoRefresh therefore has to be available by the end of the base constructor, because it is
  // pulled right here.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(IntractableInventoryItemViewModelTest, TheMoveRulesGateADrop) {
  struct Case {
    At from;
    int32_t fromIndex;
    At to;
    int32_t toIndex;
    bool allowed;
    const char* why;
  };
  const Case cases[] = {
      {At::Bag, 6, At::Equipment, -1, true, "the cap onto the head slot"},
      {At::Bag, 6, At::Equipment, -2, false, "the cap onto the chest slot"},
      {At::Equipment, 0, At::Bag, 11, false, "the worn backpack into its own storage"},
      {At::Equipment, 0, At::Pockets, 6, false, "the worn backpack while its storage holds items"},
      {At::Pockets, 0, At::Equipment, 0, false, "onto the worn backpack that holds items"},
      {At::Equipment, 6, At::Pockets, 0, false, "a swap whose log cannot go into the weapon slot"},
      {At::Equipment, 6, At::Bag, 11, true, "the axe taken off"},
      {At::Pockets, 1, At::Pockets, 0, true, "a swap of two pocket stacks"},
      {At::Pockets, 0, At::Pockets, 6, true, "onto a free pocket"},
      {At::Pockets, 0, At::Pockets, 5000, false, "beyond the pockets' slots"},
      {At::Pockets, 0, At::Pockets, -1, false, "before the first slot"},
      {At::Pockets, 7, At::Pockets, 6, false, "no item at the source"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The head and chest indices are known only at run time, so the table writes -1 and -2 for
    // them, and only for the equipment. For the pockets -1 stays a literal index: {Pockets, 0,
    // Pockets, -1} really asks for the slot before the first one.
    const int32_t toIndex = c.toIndex == -1 && c.to == At::Equipment   ? head
                            : c.toIndex == -2 && c.to == At::Equipment ? chest
                                                                       : c.toIndex;
    const auto cell = Cell(Location(c.to, toIndex));
    EXPECT_EQ(cell->CanMoveItem(Dragged(c.from, c.fromIndex)), c.allowed);
    // Cleared after CanMoveItem(), so the count below covers OnDrop() alone: one call for an
    // allowed drop, none for a refused one. The query and the drop thus have to agree on every
    // row.
    behaviour->calls.clear();
    cell->OnDrop(Dragged(c.from, c.fromIndex));
    EXPECT_EQ(behaviour->calls.size(), c.allowed ? 1u : 0u);
  }
  // A drag without a source is refused even over a free pocket that accepts the logs in the table
  // above.
  EXPECT_FALSE(Cell(Location(At::Pockets, 6))->CanMoveItem(nullptr));
  const auto padding = Cell(nullptr);
  EXPECT_FALSE(padding->CanMoveItem(Dragged(At::Pockets, 0))) << "a cell without a location";
}

TEST_F(IntractableInventoryItemViewModelTest, AnEmptiedWornBackpackMayLeaveButNotIntoItself) {
  Edit([](CompositeModel& model) {
    auto backpack = model.User().Inventory()->Backpack();
    for (const auto& item : backpack->Items().All()) (void)backpack->Remove(*item);
  });
  Frame();
  // The same drop that the rules test refuses while the bag still holds its stacks. With those
  // removed, what remains forbidden is putting the backpack into the storage it provides, even
  // though slot 0 there is now free.
  EXPECT_TRUE(Cell(Location(At::Pockets, 6))->CanMoveItem(Dragged(At::Equipment, 0)));
  EXPECT_FALSE(Cell(Location(At::Bag, 0))->CanMoveItem(Dragged(At::Equipment, 0)));
}

TEST_F(IntractableInventoryItemViewModelTest,
       ADropWithoutABehaviourMovesTheWholeStackWithTheSlotSound) {
  // Read before the drop, because slot 6 is empty afterwards and there would be nothing left to
  // compare the head slot with.
  const auto capType = TypeAt(At::Bag, 6);
  auto headLocation = Location(At::Equipment, head, false);
  // The slot type on the destination location is what names the sound when something is put on.
  // The take-off below sets no slot type and still gets the weapon sound.
  headLocation->SetSlotTypeId(static_cast<int32_t>(SlotTypeId::Head));
  Cell(headLocation)->OnDrop(Dragged(At::Bag, 6));
  Frame();
  EXPECT_EQ(TypeAt(At::Equipment, head), capType) << "the model moved at once";
  EXPECT_EQ(TypeAt(At::Bag, 6), std::nullopt);
  EXPECT_EQ(Sounds(), std::vector<SoundEventId>{SoundEventId::SlotEquippedHead});

  // Out of the equipment the source slot's own type names the sound.
  Cell(Location(At::Bag, 11, false))->OnDrop(Dragged(At::Equipment, 6));
  Frame();
  EXPECT_TRUE(TypeAt(At::Bag, 11).has_value());
  EXPECT_EQ(Sounds().back(), SoundEventId::SlotEquippedWeapon);

  // Between two storages that are not the equipment: no sound.
  const auto logs = TypeAt(At::Pockets, 0);
  // Two sounds have been recorded by now, so silence is checked as an unchanged count and not as
  // an empty list.
  const auto before = Sounds().size();
  Cell(Location(At::Pockets, 6, false))->OnDrop(Dragged(At::Pockets, 0));
  Frame();
  EXPECT_EQ(TypeAt(At::Pockets, 6), logs);
  EXPECT_EQ(Sounds().size(), before);

  // A refused drop sends nothing.
  Cell(Location(At::Equipment, chest, false))->OnDrop(Dragged(At::Pockets, 6));
  // The logs have been in pocket 6 since the previous drop, so that is the source here. Finding
  // them still there shows that the chest slot took nothing.
  Frame();
  EXPECT_EQ(TypeAt(At::Pockets, 6), logs);
  EXPECT_EQ(Sounds().size(), before);
}

TEST_F(IntractableInventoryItemViewModelTest, ClicksSelectTellTheScreenAndCallTheMarkHook) {
  CellCalls marks;
  auto location = Location(At::Pockets, 0);
  // The hook can be called with a null item, which is recorded as "none". It has to be on the
  // location before the cell is filled from it.
  location->MarkRequired = [&marks](const std::shared_ptr<IInventoryItem>& item) {
    marks.push_back(
        test::RecordingInventoryBehaviour::Where(item ? item->Location().get() : nullptr));
  };
  const auto cell = Cell(location);
  // Built with the same Where() that the recorder uses, so the expectations do not depend on how a
  // location is written out.
  const std::string at = test::RecordingInventoryBehaviour::Where(location.get());

  cell->OnClick(false);  // a drag of an unselected cell starts
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_TRUE(Sounds().empty());

  cell->OnClick(true);  // a tap
  EXPECT_TRUE(cell->IsSelected.Value());
  EXPECT_TRUE(cell->Selected());

  cell->OnClick(false);  // a drag of the selected cell starts: it stays selected
  EXPECT_TRUE(cell->IsSelected.Value());

  // One entry per click. The screen hears of the item only on the tap; both drag starts report
  // "none", including the third click, after which the cell is still selected.
  EXPECT_EQ(behaviour->calls,
            (CellCalls{"OnItemSelected none", "OnItemSelected " + at, "OnItemSelected none"}));
  // The mark hook follows the cell's own selection instead: "none" while it is unselected, then
  // the item after the tap and again after the drag of the selected cell.
  EXPECT_EQ(marks, (CellCalls{"none", at, at}));
  // Two sounds for three clicks, since the first, on an unselected cell, was checked to be silent.
  // Starting a drag of the selected cell therefore plays the select sound again.
  EXPECT_EQ(Sounds(),
            (std::vector<SoundEventId>{SoundEventId::ItemSelect, SoundEventId::ItemSelect}));

  cell->SetSelected(false);
  EXPECT_FALSE(cell->IsSelected.Value()) << "the screen deselects through Selected";
  // Selected again first, so that Disable() has something to clear and the last check cannot pass
  // on the earlier deselection.
  cell->SetSelected(true);
  cell->Disable();
  EXPECT_FALSE(cell->IsSelected.Value()) << "and so does disabling";
}

TEST_F(IntractableInventoryItemViewModelTest, CellsWithoutABehaviourOrALocationIgnoreGestures) {
  // Pocket 0 holds logs, so there is an item to select; only the missing behaviour keeps the tap
  // from selecting it.
  const auto plain = Cell(Location(At::Pockets, 0, false));
  plain->OnClick(true);
  EXPECT_FALSE(plain->IsSelected.Value());

  // All three gestures have to cope with a null location: there is neither an item nor a behaviour
  // to reach through it.
  const auto padding = Cell(nullptr);
  padding->OnClick(true);
  padding->OnDoubleClick();
  padding->OnHiglight(true);
  EXPECT_FALSE(padding->IsSelected.Value());
  EXPECT_TRUE(behaviour->calls.empty());
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(IntractableInventoryItemViewModelTest, ADragAsksTheScreenToHighlightAndTheCellsAnswer) {
  CellCalls hooked;
  const InventoryItemAction hook = [&hooked](const std::shared_ptr<IInventoryItem>& item) {
    hooked.push_back(
        test::RecordingInventoryBehaviour::Where(item ? item->Location().get() : nullptr));
  };
  auto capLocation = Location(At::Bag, 6);
  capLocation->SetSetHighlitedSlots(hook);
  // Bag slot 20 exists but is free, so this covers a drag over an empty slot and not over a
  // missing one.
  auto freeLocation = Location(At::Bag, 20);
  freeLocation->SetSetHighlitedSlots(hook);
  const auto cap = Cell(capLocation);
  cap->OnHiglight(true);
  cap->OnHiglight(false);
  Cell(freeLocation)->OnHiglight(true);  // nothing to drag there: the highlights clear
  const std::string capAt = test::RecordingInventoryBehaviour::Where(capLocation.get());
  // In order: the cap's drag starts and names the cap, it ends and clears, and the drag on the
  // free slot clears as well instead of naming an item.
  EXPECT_EQ(hooked, (CellCalls{capAt, "none", "none"}));

  const auto headCell = Cell(Location(At::Equipment, head));
  const auto pocketCell = Cell(Location(At::Pockets, 6));
  const auto beyond = Cell(Location(At::Pockets, 5000));
  {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    // Each cell compares the given slot types with the type of its own slot. Only the head cell
    // matches {Head}: the pocket is a regular slot, and index 5000 has no slot whose type could
    // match.
    for (const auto& cell : {headCell, pocketCell, beyond}) {
      cell->SetHighlited(guard, {SlotTypeId::Head});
    }
    EXPECT_TRUE(headCell->IsHiglight.Value());
    EXPECT_FALSE(pocketCell->IsHiglight.Value());
    EXPECT_FALSE(beyond->IsHiglight.Value());
    // One matching type in the set is enough; the pocket lights up for Regular although Head is
    // still listed.
    pocketCell->SetHighlited(guard, {SlotTypeId::Head, SlotTypeId::Regular});
    EXPECT_TRUE(pocketCell->IsHiglight.Value());
  }
  // Disabling clears the highlight without another SetHighlited() call, so a cell that is enabled
  // again later does not come back lit.
  headCell->Disable();
  EXPECT_FALSE(headCell->IsHiglight.Value());
}

TEST_F(IntractableInventoryItemViewModelTest, AFilledCellShowsTheSlotAsTheModelHoldsIt) {
  // The texts are put in place before any cell is filled, because the tooltip is composed from
  // them. The {0} takes the number of slots of the backpack: the bag's last index is 23, so the
  // worn backpack reads "Holds 24".
  localization->texts["item.cap.name"] = "Cap";
  localization->texts[IntractableInventoryItemViewModel::StorableInfoKey] = "Holds {0}";
  // The column available is 0 for a slot that exists, filled or free, and 1 for an index beyond
  // the storage. The count is 0 for an item that does not stack, so a count of 0 does not mean an
  // empty cell; empty says that.
  struct Case {
    At at;
    int32_t index;
    int32_t available;
    bool empty;
    int32_t count;
    const char* why;
  };
  const Case cases[] = {
      {At::Pockets, 0, 0, false, 35, "a stack of logs"},
      {At::Pockets, 11, 0, true, 0, "the last pocket, free"},
      {At::Pockets, 12, 1, true, 0, "beyond the twelve pockets"},
      {At::Bag, 6, 0, false, 0, "a cap does not stack"},
      {At::Bag, 23, 0, true, 0, "the bag's last slot"},
      {At::Bag, 30, 1, true, 0, "beyond the bag"},
      {At::Equipment, 6, 0, false, 0, "the worn axe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto cell = Cell(Location(c.at, c.index));
    EXPECT_EQ(cell->AvaliableType.Value(), c.available);
    EXPECT_EQ(cell->IsEmpty.Value(), c.empty);
    EXPECT_EQ(cell->Count.Value(), c.count);
    // An empty cell shows type -1. The fallback for a missing item is -2, so a row that expects an
    // item but finds none in the model fails instead of matching the empty value.
    EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), c.empty ? -1 : TypeAt(c.at, c.index).value_or(-2));
  }
  const auto cap = Cell(Location(At::Bag, 6));
  EXPECT_EQ(cap->TooltipDescription.Value().Header, "Cap");
  EXPECT_NE(cap->TooltipDescription.Value().OwnerSceneObjectId, -1) << "the player's own object";
  EXPECT_TRUE(cap->TooltipDescription.Value().CompareWithEquipment);
  const auto backpack = Cell(Location(At::Equipment, 0));
  EXPECT_NE(backpack->TooltipDescription.Value().Description.find("Holds 24"), std::string::npos)
      << backpack->TooltipDescription.Value().Description;

  // A padding cell reports the same 1 as an index beyond the storage.
  const auto none = Cell(nullptr);
  EXPECT_EQ(none->AvaliableType.Value(), 1);
}

TEST_F(IntractableInventoryItemViewModelTest, AnEmptiedSlotKeepsItsMarksButNotItsSelection) {
  const auto cell = Cell(Location(At::Pockets, 0));
  cell->OnClick(true);
  ASSERT_TRUE(cell->IsSelected.Value());
  {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    // The same cell is pointed at pocket 7, which is free, after it has shown and selected the
    // logs of pocket 0.
    cell->Set(guard, Location(At::Pockets, 7));
  }
  EXPECT_TRUE(cell->IsEmpty.Value());
  EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), -1);
  EXPECT_FALSE(cell->IsSelected.Value());
  // An empty cell does not reset its count, so a reader has to look at IsEmpty before trusting
  // Count.
  EXPECT_EQ(cell->Count.Value(), 35) << "kept from the logs";
}

// A panel's row reused by position becomes a padding cell when its slot empties: it shows no
// item (a stale item would show on a cell no slot stands behind), and shows the slot's item again
// when it is given one.
TEST_F(IntractableInventoryItemViewModelTest, ARowLeftWithoutASlotShowsNoItemUntilGivenOne) {
  const auto cell = Cell(Location(At::Pockets, 0));
  ASSERT_FALSE(cell->IsEmpty.Value());
  const int32_t logs = cell->ItemTypeId->TypeId.Value();
  cell->OnClick(true);
  // The service is pulled once, but each Set() gets its own short read guard.
  auto guards = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  {
    auto guard = guards->Read();
    cell->Set(guard, nullptr);
  }
  EXPECT_TRUE(cell->IsEmpty.Value());
  EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), -1);
  // This tells a padding cell from a free slot: both are empty and show type -1, but a free slot
  // has 0 here.
  EXPECT_EQ(cell->AvaliableType.Value(), 1);
  EXPECT_FALSE(cell->IsSelected.Value());
  {
    auto guard = guards->Read();
    cell->Set(guard, Location(At::Pockets, 0));
  }
  EXPECT_FALSE(cell->IsEmpty.Value());
  // Compared with the type remembered before the slot was taken away. The selection made earlier
  // was dropped with the slot.
  EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), logs);
  EXPECT_EQ(cell->AvaliableType.Value(), 0);
}

TEST_F(IntractableInventoryItemViewModelTest, AnItemReadTheSameAgainLeavesItsMarksAndTextsAlone) {
  // Each call passes a newly built location, so "the same" here means the same container, storage
  // and index, not the same record object.
  const auto set = [](const std::shared_ptr<IntractableInventoryItemViewModel>& cell,
                      const std::shared_ptr<InventoryParams>& location) {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    cell->Set(guard, location);
  };
  // The cheese of pocket 3: a food, whose marks refresh when they are set.
  const auto cheese = Cell(Location(At::Pockets, 3));
  // Taken after Cell() has run its frame, so the refreshes of the first fill are already counted
  // and only those caused by setting the cell again would raise the number.
  const uint64_t before = refreshQueue->RefreshedCount();
  set(cheese, Location(At::Pockets, 3));
  Frame();
  EXPECT_EQ(refreshQueue->RefreshedCount(), before) << "a panel re-setting the cell refreshes none";

  // The worn axe: a changed durability is read again into the bar and the tooltip.
  const auto axe = Cell(Location(At::Equipment, 6));
  ASSERT_EQ(axe->TooltipDescription.Value().Durability, std::optional<int32_t>(30));
  const int32_t worn = equipment;
  // The durability is changed on the item object itself. The slot still holds the same object with
  // the same type, so a cell that compared only those would go on showing 30.
  Edit([worn](CompositeModel& model) {
    const auto item = model.User().Inventory()->Storage(worn)->Items().OneAt(6);
    item->EquipmentInfo->Durability = 12;
  });
  set(axe, Location(At::Equipment, 6));
  // No Frame() is run after the second set, so Set() has to bring the tooltip and the bar up to
  // date by itself.
  EXPECT_EQ(axe->TooltipDescription.Value().Durability, std::optional<int32_t>(12));
  EXPECT_EQ(axe->Durability->Durability.Value(), 12);
  // A stack of another count is another read too.
  Edit([this](CompositeModel& model) {
    // The item is fetched before it is removed, because its type picks the row for the
    // replacement. Only the count differs afterwards, with one piece in place of the former stack.
    const auto item = model.User().Inventory()->Storage(pockets)->Items().OneAt(3);
    (void)model.User().Inventory()->Storage(pockets)->Remove(*item);
    (void)model.User().Inventory()->Storage(pockets)->Add(
        statics->Data()->Inventory->Item(item->TypeId)->New(1), 3);
  });
  set(cheese, Location(At::Pockets, 3));
  EXPECT_EQ(cheese->Count.Value(), 1);
}

// A panel re-setting a cell with the record it holds: after each kind of change the cell shows
// what a cell freshly filled over the slot shows.
TEST_F(IntractableInventoryItemViewModelTest, TheSameRecordSetAgainShowsWhatAFreshFillShows) {
  using Change = std::function<void(CompositeModel&)>;
  // Looks the storage up in the model passed to each edit, so no wrapper is kept from one edit to
  // the next.
  const auto storageAt = [this](CompositeModel& model, At at) {
    return model.User().Inventory()->Storage(StorageOf(at));
  };
  struct Case {
    const char* why;
    At at;
    int32_t index;
    Change change;
  };
  const Case cases[] = {
      {"nothing changed", At::Pockets, 1, [](CompositeModel&) {}},
      {"the stack's count changed in place", At::Pockets, 0,
       [&](CompositeModel& model) {
         // Writes into the existing item, whereas the next row removes the item and adds a new
         // one. The cell has to notice both kinds of change.
         storageAt(model, At::Pockets)->Items().OneAt(0)->StorableInfo->Count = 7;
       }},
      {"another item in the slot", At::Pockets, 3,
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Pockets);
         const auto item = storage->Items().OneAt(3);
         (void)storage->Remove(*item);
         (void)storage->Add(statics->Data()->Inventory->Item(InventoryItemTypeId{3})->New(2), 3);
       }},
      {"the slot emptied", At::Pockets, 2,
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Pockets);
         (void)storage->Remove(*storage->Items().OneAt(2));
       }},
      {"the durability worn down in place", At::Equipment, 6,
       [&](CompositeModel& model) {
         storageAt(model, At::Equipment)->Items().OneAt(6)->EquipmentInfo->Durability = 3;
       }},
      // The sword of the bag is not better than the worn axe (the screen prefers the axe); with
      // the axe taken off the weapon slot is free and the sword is better.
      {"the hero took off the axe", At::Bag, 11,
       [&](CompositeModel& model) {
         const auto equipment = storageAt(model, At::Equipment);
         (void)equipment->Remove(*equipment->Items().OneAt(6));
       }},
  };
  // The rows and the sword have to be in place before the loop, since the last case looks at bag
  // slot 11.
  AddCellTestRows();
  Edit([this](CompositeModel& model) {
    const auto sword = statics->Data()->Inventory->Item(InventoryItemTypeId{900052});
    (void)model.User().Inventory()->Backpack()->Add(sword->New(1), 11);
  });
  Frame();
  // The recorder answers that the second item, the worn one, is preferred. The sword therefore
  // starts without the better mark and can gain it only when the weapon slot becomes free.
  behaviour->better = test::RecordingInventoryBehaviour::Better::Second;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto location = Location(c.at, c.index);
    const auto cell = Cell(location);
    // Remembered before the edit, since the mark is expected to turn from false to true in the
    // bag's row.
    const bool betterBefore = cell->IsBetter.Value();
    Edit(c.change);
    Frame();
    {
      auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
      // Passes the very record the cell already holds. An early exit that looked only at the
      // location would miss all the changes in the table.
      cell->Set(guard, location);
    }
    const auto fresh = Cell(Location(c.at, c.index));
    EXPECT_EQ(cell->AvaliableType.Value(), fresh->AvaliableType.Value());
    EXPECT_EQ(cell->IsEmpty.Value(), fresh->IsEmpty.Value());
    EXPECT_EQ(cell->ItemTypeId->TypeId.Value(), fresh->ItemTypeId->TypeId.Value());
    EXPECT_EQ(cell->IsBetter.Value(), fresh->IsBetter.Value());
    // A reused cell keeps its last count and texts when the slot empties, while a fresh one never
    // had any, so the comparison ends here for empty slots.
    if (fresh->IsEmpty.Value()) continue;
    EXPECT_EQ(cell->Count.Value(), fresh->Count.Value());
    EXPECT_EQ(cell->Durability->Durability.Value(), fresh->Durability->Durability.Value());
    const auto& shown = cell->TooltipDescription.Value();
    const auto& filled = fresh->TooltipDescription.Value();
    EXPECT_EQ(shown.Header, filled.Header);
    EXPECT_EQ(shown.Durability, filled.Durability);
    EXPECT_EQ(shown.OwnerSceneObjectId, filled.OwnerSceneObjectId);
    // Only the last case looks into the bag, so this checks the better mark against fixed values,
    // beyond agreement with the fresh cell.
    if (c.at == At::Bag) {
      EXPECT_FALSE(betterBefore) << "the screen preferred the worn axe";
      EXPECT_TRUE(cell->IsBetter.Value()) << "the weapon slot is free";
    }
  }
}

// The panel fills its cells in the refresh pass that their own refreshes on the carried storages'
// change share. After each kind of change every cell shows what a cell filled afresh over its slot
// shows (an empty slot keeps its last count and texts, so only its icon and marks are compared).
TEST_F(IntractableInventoryItemViewModelTest, APanelsCellsShowWhatFreshCellsShowAfterEachChange) {
  using Change = std::function<void(CompositeModel&)>;
  AddCellTestRows();
  const auto typeRow = [this](int32_t id) {
    return statics->Data()->Inventory->Item(static_cast<InventoryItemTypeId>(id));
  };
  const base::DateTime expiry = clock->UtcNow() + base::TimeSpan::FromSeconds(90);
  // Builds a new item on each call, so the chests in different slots do not share one object, only
  // the expiry time.
  const auto chestItem = [&typeRow, expiry] {
    auto chest = typeRow(900051)->New(1);
    chest->PvpChest = std::make_shared<PvpChestInfo>();
    chest->PvpChest->WillExpireAt = expiry;
    return chest;
  };
  // Two chests of the three the raids allow, and the sword in the bag.
  Edit([&](CompositeModel& model) {
    auto carried = model.User().Inventory();
    (void)carried->Pockets()->Add(chestItem(), 6);
    (void)carried->Pockets()->Add(chestItem(), 7);
    (void)carried->Backpack()->Add(typeRow(900052)->New(1), 11);
  });
  Frame();
  behaviour->better = test::RecordingInventoryBehaviour::Better::Second;
  auto panel = std::make_shared<InventoryViewModel>();
  panel->Set(SceneObjectPlace::Create(), behaviour);
  panel->Enable();
  Frame();
  // Later code reads up to pocket 8 and bag slot 12. Stopping here keeps a shorter panel from
  // being indexed past its end.
  ASSERT_GT(panel->PocketItems.Count(), 8);
  ASSERT_GT(panel->BackpackItems.Count(), 12);
  const auto forEachCell =
      [&panel](const std::function<void(IntractableInventoryItemViewModel&)>& f) {
        for (const auto* cells : {&panel->PocketItems, &panel->BackpackItems}) {
          for (int32_t i = 0; i < cells->Count(); ++i) f(*cells->At(i));
        }
      };
  // Enabling the panel is not relied on to enable its cells; each is enabled here, and the frame
  // after it lets them refresh once before the first change.
  forEachCell([](IntractableInventoryItemViewModel& cell) { cell.Enable(); });
  Frame();

  const auto storageAt = [this](CompositeModel& model, At at) {
    return model.User().Inventory()->Storage(StorageOf(at));
  };
  struct Case {
    const char* why;
    Change change;
  };
  // The changes build on each other in one world, so their order matters. Pocket 2 stays empty
  // once the fourth has run, the fifth needs bag slot 12 free, and the sixth brings the two chests
  // in pockets 6 and 7 to three.
  const Case cases[] = {
      {"a pocket stack's count lowered",
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Pockets);
         (void)storage->Subtract(storage->Items().OneAt(0), 2);
       }},
      {"a bag stack lowered, the pockets as they were",
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Bag);
         (void)storage->Subtract(storage->Items().OneAt(0), 1);
       }},
      {"another item in a pocket slot",
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Pockets);
         (void)storage->Remove(*storage->Items().OneAt(3));
         (void)storage->Add(typeRow(3)->New(2), 3);
       }},
      {"a pocket slot emptied",
       [&](CompositeModel& model) {
         const auto storage = storageAt(model, At::Pockets);
         (void)storage->Remove(*storage->Items().OneAt(2));
       }},
      {"a stack moved from the pockets into the bag",
       [&](CompositeModel& model) {
         const auto from = storageAt(model, At::Pockets);
         const auto item = from->Items().OneAt(1);
         // Count and type are copied out before the removal and used to create a new stack in the
         // bag; the old item object is not carried over.
         const int32_t count = item->Count();
         const auto type = item->TypeId;
         (void)from->Remove(*item);
         (void)storageAt(model, At::Bag)->Add(typeRow(static_cast<int32_t>(type))->New(count), 12);
       }},
      {"a third chest carried: every chest cell at the limit",
       [&](CompositeModel& model) { (void)storageAt(model, At::Pockets)->Add(chestItem(), 8); }},
      {"the hero took off the axe: the bag's sword is better",
       [&](CompositeModel& model) {
         const auto worn = storageAt(model, At::Equipment);
         (void)worn->Remove(*worn->Items().OneAt(6));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Edit(c.change);
    Frame();
    // The panel's cells are not set by the test after an edit, only given a frame, so whatever
    // they show has come through the panel's own fill and their own refreshes.
    forEachCell([this](IntractableInventoryItemViewModel& cell) {
      const auto& record = cell.ItemLocation();
      SCOPED_TRACE(test::RecordingInventoryBehaviour::Where(record.get()));
      // Uses the cell's own record, so both cells look at the same slot with the same behaviour.
      // Cell() also accepts a null record, should the panel hold a padding cell.
      const auto fresh = Cell(record);
      EXPECT_EQ(cell.AvaliableType.Value(), fresh->AvaliableType.Value());
      EXPECT_EQ(cell.IsEmpty.Value(), fresh->IsEmpty.Value());
      EXPECT_EQ(cell.ItemTypeId->TypeId.Value(), fresh->ItemTypeId->TypeId.Value());
      EXPECT_EQ(cell.IsBetter.Value(), fresh->IsBetter.Value());
      EXPECT_EQ(cell.CraftInProgress.Value(), fresh->CraftInProgress.Value());
      EXPECT_EQ(cell.IsLimitReached.Value(), fresh->IsLimitReached.Value());
      EXPECT_EQ(cell.IsExpired.Value(), fresh->IsExpired.Value());
      // Returns from the lambda only, so the remaining cells are still compared.
      if (fresh->IsEmpty.Value()) return;
      EXPECT_EQ(cell.Count.Value(), fresh->Count.Value());
      EXPECT_EQ(cell.ExpireTime.Value(), fresh->ExpireTime.Value());
      EXPECT_EQ(cell.TooltipDescription.Value().Header, fresh->TooltipDescription.Value().Header);
    });
  }
  // Fixed expectations after the comparisons, because a panel cell and a fresh cell that were
  // wrong in the same way would still agree.
  EXPECT_TRUE(panel->PocketItems.At(6)->IsLimitReached.Value()) << "three chests carried";
  EXPECT_TRUE(panel->BackpackItems.At(11)->IsBetter.Value()) << "the weapon slot is free";
  EXPECT_TRUE(panel->PocketItems.At(2)->IsEmpty.Value());
}

TEST_F(IntractableInventoryItemViewModelTest, TheBetterMarkComparesWithWhatTheHeroWears) {
  AddCellTestRows();
  Edit([this](CompositeModel& model) {
    const auto sword = statics->Data()->Inventory->Item(InventoryItemTypeId{900052});
    (void)model.User().Inventory()->Backpack()->Add(sword->New(1), 11);
  });
  Frame();
  // The cap: the head slot is free. The sword: the weapon slot holds the axe, the screen decides.
  EXPECT_TRUE(Cell(Location(At::Bag, 6))->IsBetter.Value());
  behaviour->better = test::RecordingInventoryBehaviour::Better::First;
  EXPECT_TRUE(Cell(Location(At::Bag, 11))->IsBetter.Value());
  behaviour->better = test::RecordingInventoryBehaviour::Better::Second;
  EXPECT_FALSE(Cell(Location(At::Bag, 11))->IsBetter.Value());
  // Set back to First, so the three refusals below cannot come from the screen's preference: with
  // that answer the sword was better two checks ago.
  behaviour->better = test::RecordingInventoryBehaviour::Better::First;
  EXPECT_FALSE(Cell(Location(At::Bag, 11, false))->IsBetter.Value()) << "no screen to ask";
  EXPECT_FALSE(Cell(Location(At::Pockets, 0))->IsBetter.Value()) << "logs are no equipment";
  EXPECT_FALSE(Cell(Location(At::Equipment, 6))->IsBetter.Value()) << "the worn axe itself";
}

TEST_F(IntractableInventoryItemViewModelTest, APvpChestShowsItsTimeEachTickAndTheCarriedLimit) {
  AddCellTestRows();
  const base::DateTime expiry = clock->UtcNow() + base::TimeSpan::FromSeconds(90);
  // Fills pockets from 6 upwards, so putChests(2) uses 6 and 7 and leaves 8 free for the third
  // chest. All of them share one expiry, 90 seconds after the start.
  const auto putChests = [this, expiry](int32_t chests) {
    Edit([this, expiry, chests](CompositeModel& model) {
      auto pocketsStorage = model.User().Inventory()->Pockets();
      const auto type = statics->Data()->Inventory->Item(InventoryItemTypeId{900051});
      for (int32_t i = 0; i < chests; ++i) {
        auto chest = type->New(1);
        chest->PvpChest = std::make_shared<PvpChestInfo>();
        chest->PvpChest->WillExpireAt = expiry;
        (void)pocketsStorage->Add(chest, 6 + i);
      }
    });
    Frame();
  };
  putChests(2);
  const auto chest = Cell(Location(At::Pockets, 6));
  // A plain stack as the control: the limit and expiry marks must not spread to it.
  const auto logs = Cell(Location(At::Pockets, 0));
  EXPECT_EQ(chest->ExpireTime.Value(), "90s");
  EXPECT_FALSE(chest->IsExpired.Value());
  EXPECT_FALSE(chest->IsLimitReached.Value()) << "two of three";
  // 90 seconds minus 30 leaves "60s". The cell is neither set nor marked dirty in between.
  TickAfter(30);
  EXPECT_EQ(chest->ExpireTime.Value(), "60s") << "the tick refreshes it";

  Edit([this, expiry](CompositeModel& model) {
    auto pocketsStorage = model.User().Inventory()->Pockets();
    auto third = statics->Data()->Inventory->Item(InventoryItemTypeId{900051})->New(1);
    third->PvpChest = std::make_shared<PvpChestInfo>();
    third->PvpChest->WillExpireAt = expiry;
    (void)pocketsStorage->Add(third, 8);
  });
  Frame();
  // Two and one make three, and reaching the allowed number already counts as the limit. The chest
  // cell in pocket 6 gains the mark although the new chest went into pocket 8.
  EXPECT_TRUE(chest->IsLimitReached.Value()) << "three carried";
  EXPECT_FALSE(logs->IsLimitReached.Value()) << "only on the chests";

  // 30 and 61 seconds make 91, one past the expiry at 90, so the time text becomes empty and the
  // expired mark takes its place.
  TickAfter(61);
  EXPECT_EQ(chest->ExpireTime.Value(), std::string());
  EXPECT_TRUE(chest->IsExpired.Value());
  EXPECT_FALSE(logs->IsExpired.Value());
}

TEST_F(IntractableInventoryItemViewModelTest, AReservingOrderTicksUntilTheNextRefreshFindsNone) {
  // The test keeps this pointer, and logs below, to change the order and the stack later on the
  // very objects the cell reads.
  auto order = std::make_shared<CraftingOrder>();
  order->ProcessedSeconds = 5;
  std::shared_ptr<InventoryItem> logs;
  Edit([&order, &logs](CompositeModel& model) {
    (void)model.User().Crafting()->Add(order);
    logs = model.User().Inventory()->Pockets()->Items().OneAt(0);
    logs->CraftingInfo = std::make_shared<CraftingObjectInfo>();
    // Reservations starts without a value, so it is emplaced before anything is pushed through it;
    // the reservation ties the logs to the order by its id.
    logs->CraftingInfo->Reservations.emplace();
    logs->CraftingInfo->Reservations->push_back(std::make_shared<OrderReservation>(order->Id, 2));
  });
  Frame();
  const auto cell = Cell(Location(At::Pockets, 0));
  EXPECT_TRUE(cell->CraftInProgress.Value());
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 5);

  // The order runs on without a model event: the ticks show it.
  Edit([&order](CompositeModel&) { order->ProcessedSeconds = 8; });
  TickAfter(1);
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 8);

  // The order ends: the next tick clears the mark, the next refresh the time and the ticks.
  Edit([&logs](CompositeModel&) { logs->CraftingInfo.reset(); });
  TickAfter(1);
  EXPECT_FALSE(cell->CraftInProgress.Value());
  // The tick clears the mark but leaves the last time standing; it takes the refresh below to
  // bring it to 0.
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 8);
  // Forces a refresh in the next frame. As it finds no reservation, the cell also stops ticking,
  // which the last step relies on.
  cell->MarkAsDirty();
  Frame();
  EXPECT_EQ(cell->CurrentCraftTime.Value(), 0);
  // The reservation is put back without marking the cell dirty. A cell that still ticked would
  // notice it and set the mark again.
  Edit([&logs, &order](CompositeModel&) {
    logs->CraftingInfo = std::make_shared<CraftingObjectInfo>();
    logs->CraftingInfo->Reservations.emplace();
    logs->CraftingInfo->Reservations->push_back(std::make_shared<OrderReservation>(order->Id, 2));
  });
  TickAfter(1);
  EXPECT_FALSE(cell->CraftInProgress.Value()) << "an idle cell costs no tick";
}

// Needs no fixture: the lookup is static and is called without a cell, a model or any service.
TEST(IntractableInventoryItemViewModelSoundTest, EachEquipmentSlotHasItsSound) {
  // Regular and Saddle map to None, which fits the silent move between two pockets checked
  // earlier.
  const std::pair<SlotTypeId, SoundEventId> table[] = {
      {SlotTypeId::Backpack, SoundEventId::SlotEquippedBackpack},
      {SlotTypeId::Chest, SoundEventId::SlotEquippedChest},
      {SlotTypeId::Legs, SoundEventId::SlotEquippedLegs},
      {SlotTypeId::Head, SoundEventId::SlotEquippedHead},
      {SlotTypeId::Gloves, SoundEventId::SlotEquippedGloves},
      {SlotTypeId::Feet, SoundEventId::SlotEquippedFeet},
      {SlotTypeId::Weapon, SoundEventId::SlotEquippedWeapon},
      {SlotTypeId::Belt, SoundEventId::SlotEquippedBelt},
      {SlotTypeId::TransportBackpack, SoundEventId::SlotEquippedTransportBackpack},
      {SlotTypeId::Fuel, SoundEventId::SlotEquippedFuel},
      {SlotTypeId::Regular, SoundEventId::None},
      {SlotTypeId::Saddle, SoundEventId::None},
  };
  for (const auto& [slot, sound] : table) {
    // The slot's number is printed on failure, since the loop runs the same check for each pair.
    EXPECT_EQ(IntractableInventoryItemViewModel::GetSlotSoundEventId(slot), sound)
        << static_cast<int32_t>(slot);
  }
}

}  // namespace
}  // namespace game
