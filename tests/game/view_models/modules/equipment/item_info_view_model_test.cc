/*
 * Checks the item information panel on its own, without a screen around it. Show finds the storage
 * in the player's model, points the panel at one slot and returns the parameter lines, which are
 * ready as soon as Set returns, since no frame runs in between and the panel is never enabled.
 * Model changes go through Edit, and the slot is shown again afterwards to see their effect. The
 * same panel object is kept through a test, so leftovers of an earlier item would be noticed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/equipment/item_info_view_model.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/item_screen_services.h"

namespace game {
namespace {

// Over the stand-in's new player: cheese in pocket 3, the worn backpack at equipment 0 and the
// axe at 6, the cap in the bag at 6, nothing on the head.
class ItemInfoViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  enum class Where { Pockets, Equipment, Bag };

  // The static data is set before the sign-in. The pattern's {0} receives the backpack's number of
  // slots, so "Holds 24" proves both the lookup and the formatting.
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ServedStaticData());
    localization->texts[ItemInfoViewModel::StorableInfoKey] = "Holds {0}";
    localization->texts["item.cap.name"] = "Cap";
    localization->texts["item.cheese.name"] = "Cheese";
    localization->texts["item.cheese.description"] = "Tasty";
    SignIn(test::NewPlayerWorldData());
    Frame();
    info = std::make_shared<ItemInfoViewModel>();
  }

  // Shows the slot; the parameter lines as "type value colour".
  std::vector<std::string> Show(Where where, int32_t index, int32_t containerId = 0) {
    // The guard is kept until the end because Set reads the model through it. The storage id comes
    // from the live storage, while the container id is passed on just as the caller gave it.
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto* inventory = guard.Model()->User().Inventory();
    const auto storage = where == Where::Pockets     ? inventory->Pockets()
                         : where == Where::Equipment ? inventory->Equipment()
                                                     : inventory->Backpack();
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(containerId).SetStorageId(storage->Id()).SetIndex(index);
    info->Set(guard, location);
    return test::ParameterLines(*info->ItemParameters);
  }

  test::ItemScreenServices services;
  std::shared_ptr<StaticDataService> statics = services.statics;
  std::shared_ptr<ItemInfoViewModel> info;
};

// Type numbers: 5 Defence, 11 Durability; colours: 0 Better, 2 Value.
TEST_F(ItemInfoViewModelTest, EquipmentIsComparedWithWhatIsWornUnlessItIsWornItself) {
  using Lines = std::vector<std::string>;
  // The container id is not read: the player's own container is.
  EXPECT_EQ(Show(Where::Bag, 6, /*containerId=*/99), (Lines{"5 +2 0", "11 30 2"}))
      << "nothing on the head; the cap's durability";
  EXPECT_TRUE(info->ShowInfo.Value());
  EXPECT_EQ(info->Name.Value(), "Cap");
  // Only a storage item such as the backpack fills this text; for the cap it stays empty.
  EXPECT_EQ(info->TextInfo.Value(), "");

  // Index 1 is the head slot. The new cap is of the same type as the one in the bag, so both have
  // a defence of 2.
  Edit([this](CompositeModel& model) {
    const auto cap = statics->Data()->Inventory->Item(InventoryItemTypeId{150001})->New(1);
    (void)model.User().Inventory()->Equipment()->Add(cap, 1);
  });
  Frame();
  const auto worn = Show(Where::Equipment, 1);
  // Stops the test before front() is called on an empty vector.
  ASSERT_FALSE(worn.empty());
  EXPECT_EQ(worn.front(), "5 2 2") << "the worn cap itself, plain";
  // With the head empty the line was "5 +2 0", since 2 - 0 = 2 is a gain. Now 2 - 2 = 0, and the
  // plain value is shown in the neutral colour instead of "+0".
  EXPECT_EQ(Show(Where::Bag, 6).front(), "5 2 2") << "equal to the worn cap";

  // A belt item (here a test's cap in the first belt slot) is compared though worn.
  Edit([this](CompositeModel& model) {
    const auto cap = statics->Data()->Inventory->Item(InventoryItemTypeId{150001})->New(1);
    (void)model.User().Inventory()->Equipment()->Add(cap, 7);
  });
  // Takes away the head's cap and leaves the one in belt slot 7, so the head is empty while a cap
  // is still worn.
  Edit([](CompositeModel& model) {
    auto equipment = model.User().Inventory()->Equipment();
    (void)equipment->Remove(*equipment->Items().OneAt(1));
  });
  Frame();
  // The comparison looks at the slot the item's type belongs to, not at the slot it lies in: 2
  // against an empty head gives +2. Comparing with slot 7 would have found the cap itself.
  EXPECT_EQ(Show(Where::Equipment, 7).front(), "5 +2 0") << "compared with an empty head";
}

TEST_F(ItemInfoViewModelTest, ABackpackShowsItsSlotsAndFoodItsTextsOnly) {
  // The backpack has no parameter lines; its capacity appears in the text line alone.
  EXPECT_TRUE(Show(Where::Equipment, 0).empty());
  EXPECT_EQ(info->TextInfo.Value(), "Holds 24");

  // Follows the backpack on purpose: the panel has to clear the text line it filled a moment ago.
  EXPECT_TRUE(Show(Where::Pockets, 3).empty());
  EXPECT_EQ(info->Name.Value(), "Cheese");
  EXPECT_EQ(info->Description.Value(), "Tasty");
  EXPECT_EQ(info->ItemParameters->HealingTime.Value(), "");
  EXPECT_EQ(info->TextInfo.Value(), "") << "the backpack's line went";
}

TEST_F(ItemInfoViewModelTest, NoSelectionOrAnEmptiedSlotHidesThePanel) {
  // The panel is filled first, so that the null location below has something to hide and clear.
  ASSERT_FALSE(Show(Where::Bag, 6).empty());
  {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    info->Set(guard, nullptr);
  }
  EXPECT_FALSE(info->ShowInfo.Value());
  // Hiding also empties the parameter list, so the cap's lines do not wait there for the next
  // item.
  EXPECT_EQ(info->ItemParameters->Params.Count(), 0);

  // Filled again, because the null location has left the panel empty and the second case would
  // otherwise prove nothing.
  ASSERT_FALSE(Show(Where::Bag, 6).empty());
  EXPECT_TRUE(Show(Where::Pockets, 7).empty()) << "a slot without an item";
  EXPECT_FALSE(info->ShowInfo.Value());
}

}  // namespace
}  // namespace game
