/*
 * Checks the workshop cell that shows a toolbox: its power drawn as a durability, and its gestures
 * passed on to the screen's behaviour. A location carries everything the cell needs, namely the
 * slot, the behaviour and the highlight callback, and the cell looks up the item there under a
 * read guard. The behaviour and the callback record what they receive, and the tests compare those
 * records with the dragged item's place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/inventory/item_durability_view_model.h"
#include "game/view_models/modules/repair/intractable_toolbox_object_view_model.h"
#include "support/view_models/player_items_fixture.h"
#include "support/view_models/recording_inventory_behaviour.h"

namespace game {
namespace {

using Band = DurabilityFillingState::DurabilityState;

// The workshop of the new player holds a worn cap at 0 and a repair set (a toolbox) at 1.
class IntractableToolboxObjectViewModelTest : public test::PlayerItemsFixture {
 protected:
  // Storage ids belong to the player's data, so the workshop's is read from the model before a
  // location can be built.
  void Host() override {
    auto guard = Read();
    workshop = guard.Model()->User().Inventory()->Workshop()->Id();
  }

  // The callback notes "cell" when it is given an item and "none" when it is given null, which is
  // how the end of a highlight shows up.
  std::shared_ptr<ItemLocationParams> Workshop(int32_t index) {
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(container).SetStorageId(workshop).SetIndex(index);
    location->SetMovingBehaviour(behaviour);
    location->SetSetHighlitedSlots([this](const std::shared_ptr<IInventoryItem>& item) {
      highlights.push_back(item ? "cell" : "none");
    });
    return location;
  }

  // The location may be null, which gives an empty cell. The guard is released before the cell is
  // enabled and the frame runs.
  std::shared_ptr<IntractableToolboxObjectViewModel> Cell(
      const std::shared_ptr<ItemLocationParams>& location) {
    auto cell = std::make_shared<IntractableToolboxObjectViewModel>();
    {
      auto guard = Read();
      cell->Set(guard, location);
    }
    cell->Enable();
    Frame();
    return cell;
  }

  // Needs a toolbox at index 1. No frame is run here; the caller sets the cell again to show the
  // new power.
  void SetPower(int32_t power) {
    Edit([this, power](CompositeModel& model) {
      model.User().Inventory()->Storage(workshop)->Items().OneAt(1)->ToolboxInfo->Power = power;
    });
  }

  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  // What the highlight callback received, in order, from the locations made by Workshop.
  std::vector<std::string> highlights;
  int32_t workshop = 0;
};

TEST_F(IntractableToolboxObjectViewModelTest, ShowsTheToolboxPowerAsItsDurability) {
  struct Case {
    int32_t power;
    Band band;
  };
  const auto cell = Cell(Workshop(1));
  // The limit is read from the cell, so the bands below follow the data: nothing, three tenths cut
  // to a whole number, and the full amount.
  const double maximum = cell->DurabilityMax.Value();
  ASSERT_GT(maximum, 0);
  const Case cases[] = {
      {0, Band::Empty},
      {static_cast<int32_t>(maximum * 0.3), Band::Middle},
      {static_cast<int32_t>(maximum), Band::Full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    SetPower(c.power);
    auto guard = Read();
    // The cell is set again after each edit so that it reads the changed toolbox.
    cell->Set(guard, Workshop(1));
    EXPECT_EQ(cell->Power.Value(), c.power);
    EXPECT_EQ(cell->Durability.Value(), c.power);
    EXPECT_EQ(cell->DurabilityState.Value(), static_cast<int32_t>(c.band));
  }
  EXPECT_FALSE(cell->IsEmpty.Value());
  EXPECT_FALSE(cell->TooltipDescription.Value().CompareWithEquipment);

  const auto none = Cell(nullptr);
  EXPECT_TRUE(none->IsEmpty.Value());
  EXPECT_FALSE(none->IsSelected.Value());
  EXPECT_FALSE(none->IsHighlight.Value());
  // Slot 5 holds nothing. The location is real, yet the cell must look as empty as with no
  // location, with a type of -1.
  const auto empty = Cell(Workshop(5));
  EXPECT_TRUE(empty->IsEmpty.Value());
  EXPECT_EQ(empty->Power.Value(), 0);
  EXPECT_EQ(empty->ItemTypeId->TypeId.Value(), -1);
}

TEST_F(IntractableToolboxObjectViewModelTest, GesturesGoToTheWorkshopScreen) {
  const auto cell = Cell(Workshop(1));
  const std::string at = test::RecordingInventoryBehaviour::Where(Workshop(1).get());
  cell->OnClick(true);
  EXPECT_TRUE(cell->IsSelected.Value());
  cell->OnClick(true);
  EXPECT_FALSE(cell->IsSelected.Value()) << "a second click with true deselects";
  cell->OnClick(true);
  cell->OnClick(false);
  EXPECT_FALSE(cell->IsSelected.Value()) << "a click with false always deselects";

  // Clears what the clicks above may have recorded, so that an empty list means the drop was
  // ignored.
  behaviour->calls.clear();
  cell->OnDrop(Dragged(At::Pockets, 0));  // logs: not a toolbox
  EXPECT_TRUE(behaviour->calls.empty());
  cell->OnDrop(Dragged(At::Bag, 9));  // a key: not a toolbox
  EXPECT_TRUE(behaviour->calls.empty());
  // Built without a behaviour: as the source of a drag it needs only its three ids, and the move
  // goes through the cell's own behaviour.
  const auto fromWorkshop = std::make_shared<ItemLocationParams>();
  fromWorkshop->SetContainerId(container).SetStorageId(workshop).SetIndex(1);
  cell->OnDrop(fromWorkshop);
  EXPECT_EQ(behaviour->calls, std::vector<std::string>{"MoveItem " + at})
      << "the dragged toolbox's location";

  cell->OnClick(true);
  behaviour->calls.clear();
  cell->OnDoubleClick();
  EXPECT_EQ(behaviour->calls, std::vector<std::string>{"MoveItem " + at});
  EXPECT_FALSE(cell->IsSelected.Value());

  cell->OnHighlight(true);
  cell->OnHighlight(false);
  EXPECT_EQ(highlights, (std::vector<std::string>{"cell", "none"}));
  // Highlight and selection are both turned on first, so that Disable has something to clear.
  cell->SetHighlighted(true);
  cell->OnClick(true);
  cell->Disable();
  EXPECT_FALSE(cell->IsSelected.Value());
  EXPECT_FALSE(cell->IsHighlight.Value());
}

}  // namespace
}  // namespace game
