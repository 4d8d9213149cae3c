/*
 * An item cell is given a location and passes its gestures on to the moving behaviour that the
 * location names. The tests set a location under a read guard, make clicks and drops, and read the
 * calls back as strings from a recording behaviour. The location holds that behaviour weakly, so
 * the fixture's own pointer keeps it alive and dropping it silences the cell. The parameter object
 * that carries the location is also checked on its own, without the app.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/item_screen_services.h"
#include "support/view_models/recording_inventory_behaviour.h"

namespace game {
namespace {

// It adds nothing to the template, so what the tests observe is the base's own behaviour.
class PlainItemCell final : public BaseInteractableItemViewModel<ItemLocationParams> {
 public:
  VIEW_MODEL(PlainItemCell, BaseInteractableItemViewModel<ItemLocationParams>)
};

class BaseInteractableItemViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The sign-in and its frame come before the cell is made and before SetLocation() pulls the
    // guard service for the gameplay model.
    SignIn();
    Frame();
    cell = std::make_shared<PlainItemCell>();
  }

  // `cell` given a location of (1, 2, 3) under a read guard, handled by `behaviour`.
  std::shared_ptr<ItemLocationParams> SetLocation() {
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(1).SetStorageId(2).SetIndex(3).SetMovingBehaviour(behaviour);
    // Set() takes a read guard along with the location. The guard is a local, so the model is
    // released again when this helper returns.
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    cell->Set(guard, location);
    return location;
  }

  static std::shared_ptr<ItemLocationParams> Source() {
    auto from = std::make_shared<ItemLocationParams>();
    // The numbers 9, 8, 7 share nothing with the cell's 1, 2, 3, so a recorded move shows which
    // side is the source and which the target.
    from->SetContainerId(9).SetStorageId(8).SetIndex(7);
    return from;
  }

  // Members are destroyed in reverse order, so the cell goes first, then the behaviour, and the
  // screen services last.
  test::ItemScreenServices services;
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::shared_ptr<PlainItemCell> cell;
};

TEST_F(BaseInteractableItemViewModelTest, SetShowsTheSlotAndANoneLocationKeepsIt) {
  EXPECT_TRUE(cell->IsEmpty.Value());
  const auto location = SetLocation();
  EXPECT_EQ(cell->ItemLocation(), location);
  EXPECT_EQ(cell->Location(), location);
  EXPECT_EQ(cell->Index.Value(), 3);
  EXPECT_EQ(cell->StorageId.Value(), 2);
  EXPECT_EQ(cell->ContainerId.Value(), 1);

  auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
  // A null location replaces the stored one but does not reset the shown numbers, so a reader must
  // check Location() rather than Index to learn whether the cell has a place.
  cell->Set(guard, nullptr);
  EXPECT_EQ(cell->Location(), nullptr);
  EXPECT_EQ(cell->Index.Value(), 3) << "the shown slot stays";
}

TEST_F(BaseInteractableItemViewModelTest, GesturesGoToTheBehaviourOfTheLocation) {
  // Without a location there is no behaviour to ask, so both gestures end quietly.
  cell->OnDoubleClick();
  cell->OnDrop(Source());
  EXPECT_TRUE(behaviour->calls.empty()) << "no location yet";

  const auto location = SetLocation();
  // Four gestures leave two records: the click and the drop of nothing reach no behaviour. A
  // double click names the cell's own place, and a drop reads source>target, here 9.8.7>1.2.3.
  cell->OnClick(true);
  cell->OnDrop(nullptr);
  cell->OnDoubleClick();
  cell->OnDrop(Source());
  EXPECT_EQ(behaviour->calls,
            (std::vector<std::string>{"MoveItem 1.2.3", "MoveItemTo 9.8.7>1.2.3"}));
  EXPECT_EQ(behaviour->lastLocation, location);
  EXPECT_FALSE(cell->Selected()) << "the base's click selects nothing";
}

TEST_F(BaseInteractableItemViewModelTest, ABehaviourThatHasGoneReceivesNothingAndIsNotKeptAlive) {
  SetLocation();
  std::weak_ptr<test::RecordingInventoryBehaviour> gone = behaviour;
  // This was the last owning pointer, since the cell's location has a weak one. The gestures below
  // then find no behaviour and must simply return.
  behaviour.reset();
  EXPECT_TRUE(gone.expired()) << "the location holds its behaviour weakly";
  EXPECT_EQ(cell->ItemLocation()->MovingBehaviour(), nullptr);
  cell->OnDoubleClick();
  cell->OnDrop(Source());
}

TEST_F(BaseInteractableItemViewModelTest, TheSelectionIsTheCellsOwnFlag) {
  // The flag is reached through the interface, as code that knows the cell just as an inventory
  // item would do it.
  IInventoryItem& item = *cell;
  item.SetSelected(true);
  EXPECT_TRUE(item.Selected());
  item.SetSelected(false);
  EXPECT_FALSE(item.Selected());
}

TEST(ItemLocationParamsTest, HoldsItsValuesAndChainsItsSetters) {
  InventoryParams params;
  // The four values differ, so a setter that wrote into the wrong field would be noticed. The
  // remaining fields are left unset to check their defaults.
  params.SetContainerId(4).SetStorageId(5).SetIndex(6).SetSlotTypeId(103);
  EXPECT_EQ(params.ContainerId(), 4);
  EXPECT_EQ(params.StorageId(), 5);
  EXPECT_EQ(params.Index(), 6);
  EXPECT_EQ(params.SlotTypeId(), 103);
  EXPECT_EQ(params.PlayerPlace(), nullptr);
  EXPECT_EQ(params.MovingBehaviour(), nullptr);
  EXPECT_FALSE(params.SetHighlitedSlots());
  EXPECT_FALSE(params.SceneObjectId.has_value());
  EXPECT_FALSE(params.SelectedRecipeId.has_value());
  EXPECT_FALSE(params.MarkRequired);
}

}  // namespace
}  // namespace game
