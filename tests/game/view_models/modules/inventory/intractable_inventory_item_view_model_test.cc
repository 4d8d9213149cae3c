#include <gtest/gtest.h>

#include <cstdint>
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
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "support/fake_gameplay_model.h"
#include "support/player_world.h"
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
    container = inventory->Pockets()->InventoryId();
    pockets = inventory->Pockets()->Id();
    equipment = inventory->Equipment()->Id();
    bag = inventory->Backpack()->Id();
    const auto& equipmentType = inventory->Equipment()->Type();
    head = *equipmentType.SlotsOf(SlotTypeId::Head).begin();
    chest = *equipmentType.SlotsOf(SlotTypeId::Chest).begin();
  }

  int32_t StorageOf(At at) const {
    return at == At::Pockets ? pockets : at == At::Equipment ? equipment : bag;
  }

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

  std::optional<int32_t> TypeAt(At at, int32_t index) {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto storage = guard.Model()->User().Inventory()->Storage(StorageOf(at));
    const auto item = storage ? storage->Items().OneAt(index) : nullptr;
    return item ? std::optional<int32_t>(static_cast<int32_t>(item->TypeId)) : std::nullopt;
  }

  std::vector<SoundEventId> Sounds() const {
    std::vector<SoundEventId> events;
    for (const auto& [event, object] : sound->Events()) events.push_back(event);
    return events;
  }

  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  int32_t container = 0, pockets = 0, equipment = 0, bag = 0, head = 0, chest = 0;

 private:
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
    const int32_t toIndex = c.toIndex == -1 && c.to == At::Equipment   ? head
                            : c.toIndex == -2 && c.to == At::Equipment ? chest
                                                                       : c.toIndex;
    const auto cell = Cell(Location(c.to, toIndex));
    EXPECT_EQ(cell->CanMoveItem(Dragged(c.from, c.fromIndex)), c.allowed);
    behaviour->calls.clear();
    cell->OnDrop(Dragged(c.from, c.fromIndex));
    EXPECT_EQ(behaviour->calls.size(), c.allowed ? 1u : 0u);
  }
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
  EXPECT_TRUE(Cell(Location(At::Pockets, 6))->CanMoveItem(Dragged(At::Equipment, 0)));
  EXPECT_FALSE(Cell(Location(At::Bag, 0))->CanMoveItem(Dragged(At::Equipment, 0)));
}

TEST_F(IntractableInventoryItemViewModelTest,
       ADropWithoutABehaviourMovesTheWholeStackWithTheSlotSound) {
  const auto capType = TypeAt(At::Bag, 6);
  auto headLocation = Location(At::Equipment, head, false);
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
  const auto before = Sounds().size();
  Cell(Location(At::Pockets, 6, false))->OnDrop(Dragged(At::Pockets, 0));
  Frame();
  EXPECT_EQ(TypeAt(At::Pockets, 6), logs);
  EXPECT_EQ(Sounds().size(), before);

  // A refused drop sends nothing.
  Cell(Location(At::Equipment, chest, false))->OnDrop(Dragged(At::Pockets, 6));
  Frame();
  EXPECT_EQ(TypeAt(At::Pockets, 6), logs);
  EXPECT_EQ(Sounds().size(), before);
}

TEST_F(IntractableInventoryItemViewModelTest, ClicksSelectTellTheScreenAndCallTheMarkHook) {
  CellCalls marks;
  auto location = Location(At::Pockets, 0);
  location->MarkRequired = [&marks](const std::shared_ptr<IInventoryItem>& item) {
    marks.push_back(
        test::RecordingInventoryBehaviour::Where(item ? item->Location().get() : nullptr));
  };
  const auto cell = Cell(location);
  const std::string at = test::RecordingInventoryBehaviour::Where(location.get());

  cell->OnClick(false);  // a drag of an unselected cell starts
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_TRUE(Sounds().empty());

  cell->OnClick(true);  // a tap
  EXPECT_TRUE(cell->IsSelected.Value());
  EXPECT_TRUE(cell->Selected());

  cell->OnClick(false);  // a drag of the selected cell starts: it stays selected
  EXPECT_TRUE(cell->IsSelected.Value());

  EXPECT_EQ(behaviour->calls,
            (CellCalls{"OnItemSelected none", "OnItemSelected " + at, "OnItemSelected none"}));
  EXPECT_EQ(marks, (CellCalls{"none", at, at}));
  EXPECT_EQ(Sounds(),
            (std::vector<SoundEventId>{SoundEventId::ItemSelect, SoundEventId::ItemSelect}));

  cell->SetSelected(false);
  EXPECT_FALSE(cell->IsSelected.Value()) << "the screen deselects through Selected";
  cell->SetSelected(true);
  cell->Disable();
  EXPECT_FALSE(cell->IsSelected.Value()) << "and so does disabling";
}

TEST_F(IntractableInventoryItemViewModelTest, CellsWithoutABehaviourOrALocationIgnoreGestures) {
  const auto plain = Cell(Location(At::Pockets, 0, false));
  plain->OnClick(true);
  EXPECT_FALSE(plain->IsSelected.Value());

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
  auto freeLocation = Location(At::Bag, 20);
  freeLocation->SetSetHighlitedSlots(hook);
  const auto cap = Cell(capLocation);
  cap->OnHiglight(true);
  cap->OnHiglight(false);
  Cell(freeLocation)->OnHiglight(true);  // nothing to drag there: the highlights clear
  const std::string capAt = test::RecordingInventoryBehaviour::Where(capLocation.get());
  EXPECT_EQ(hooked, (CellCalls{capAt, "none", "none"}));

  const auto headCell = Cell(Location(At::Equipment, head));
  const auto pocketCell = Cell(Location(At::Pockets, 6));
  const auto beyond = Cell(Location(At::Pockets, 5000));
  {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    for (const auto& cell : {headCell, pocketCell, beyond}) {
      cell->SetHighlited(guard, {SlotTypeId::Head});
    }
    EXPECT_TRUE(headCell->IsHiglight.Value());
    EXPECT_FALSE(pocketCell->IsHiglight.Value());
    EXPECT_FALSE(beyond->IsHiglight.Value());
    pocketCell->SetHighlited(guard, {SlotTypeId::Head, SlotTypeId::Regular});
    EXPECT_TRUE(pocketCell->IsHiglight.Value());
  }
  headCell->Disable();
  EXPECT_FALSE(headCell->IsHiglight.Value());
}

TEST(IntractableInventoryItemViewModelSoundTest, EachEquipmentSlotHasItsSound) {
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
    EXPECT_EQ(IntractableInventoryItemViewModel::GetSlotSoundEventId(slot), sound)
        << static_cast<int32_t>(slot);
  }
}

}  // namespace
}  // namespace game
