/*
 * Runs the equipment panel against a signed-in player world whose static data has been widened
 * with a few extra item types. The fixture prepares data, player and panel in that order, and the
 * tests then change the model through Edit and let a frame carry the change to the panel. What the
 * hero wears is replaced as a whole by Wear, so one test can step through several outfits. The
 * results are read from the panel's observable values, from the locations held by its cells, and
 * from the recorded log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/equipment/equipment_info_view_model.h"
#include "support/player_world.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/item_screen_services.h"
#include "support/view_models/recording_inventory_behaviour.h"

namespace game {
namespace {

// 900061 a weapon (attack 0.125, walls 0.375, sneak 1.005, period 0.125), 900062 boots (speed
// 2.25), 900063 boots (speed 2.75), 900064 a chest armour (armour 3.14159), 900065 boots
// beyond any display (speed 1e12).
constexpr const char* kPanelEquipment =
    R"({"i":{"i":[)"
    R"({"i":900061,"t":{"m":1},"q":{"p":[106],"b":{"a":0.125,"w":0.375,"e":1.005,"t":0.125}}},)"
    R"({"i":900062,"t":{"m":1},"q":{"p":[105],"b":{"s":2.25}}},)"
    R"({"i":900063,"t":{"m":1},"q":{"p":[105],"b":{"s":2.75}}},)"
    R"({"i":900064,"t":{"m":1},"q":{"p":[101],"b":{"r":3.14159}}},)"
    R"({"i":900065,"t":{"m":1},"q":{"p":[105],"b":{"s":1e12}}})"
    R"(],"s":[]}})";

class EquipmentInfoViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  // The extra types are appended before BuildCaches, so the caches cover the merged list, and the
  // data is in place before sign-in. The panel gets its behaviour before Enable, and the last
  // frame gives it a first refresh, so every test starts with filled cells.
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    auto data = test::ServedStaticData();
    const auto added = test::ReadStaticData(kPanelEquipment);
    for (const auto& type : added->Inventory->Items) data->Inventory->Items.push_back(type);
    data->BuildCaches();
    statics->Set(data);
    SignIn(test::NewPlayerWorldData());
    Frame();
    panel = std::make_shared<EquipmentInfoViewModel>();
    panel->Set(nullptr, behaviour);
    panel->Enable();
    Frame();
  }

  // The hero wears the backpack and these items only.
  void Wear(const std::vector<int32_t>& typeIds) {
    Edit([this, &typeIds](CompositeModel& model) {
      auto equipment = model.User().Inventory()->Equipment();
      // Clearing comes first so that the slots of an earlier call are free again: boots 900063 can
      // follow boots 900062 in the same feet slot. The backpack type is skipped and stays worn
      // through every outfit.
      for (const auto& item : equipment->Items().All()) {
        if (item->TypeId != InventoryItemTypeId{250010}) (void)equipment->Remove(*item);
      }
      for (const int32_t typeId : typeIds) {
        const auto type = statics->Data()->Inventory->Item(InventoryItemTypeId{typeId});
        // An item goes to the first slot type its static type lists, at a free index of that
        // slot's range.
        const int32_t slot = type->EquipmentInfo->Slots->front();
        int32_t index = 0;
        // A failed ASSERT returns from this lambda only: the remaining items are not added, yet
        // the frame below and the calling test still run.
        ASSERT_TRUE(equipment->Slots().TryGetFreeIndex(static_cast<SlotTypeId>(slot), index));
        (void)equipment->Add(type->New(1), index);
      }
    });
    Frame();
  }

  // Must stay the first of these members: statics and settings below are initialised from it, and
  // members are initialised in order of declaration.
  test::ItemScreenServices services;
  std::shared_ptr<StaticDataService> statics = services.statics;
  std::shared_ptr<ServerSettingsService> settings = services.settings;
  // The same pointer is handed to the panel in SetUp and expected back from each checked cell's
  // location.
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::shared_ptr<EquipmentInfoViewModel> panel;
};

TEST_F(EquipmentInfoViewModelTest, EachSlotGoesToTheCellOfItsType) {
  struct Case {
    std::shared_ptr<IntractableInventoryItemViewModel> cell;
    int32_t index;
    SlotTypeId slot;
  };
  // The served equipment: backpack 0, head 1, chest 2, legs 3, gloves 4, feet 5, weapon 6,
  // belts 7 and 8.
  const Case cases[] = {
      {panel->Backpack, 0, SlotTypeId::Backpack}, {panel->Head, 1, SlotTypeId::Head},
      {panel->Body, 2, SlotTypeId::Chest},        {panel->Legs, 3, SlotTypeId::Legs},
      {panel->Hands, 4, SlotTypeId::Gloves},      {panel->Feet, 5, SlotTypeId::Feet},
      {panel->Weapon, 6, SlotTypeId::Weapon},     {panel->Belt, 7, SlotTypeId::Belt}};
  // The index is the position within the whole equipment storage, while the slot type names the
  // range it belongs to, so both are checked. Index 8, the second belt slot, has no cell of its
  // own and no entry here.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.slot));
    const auto& location = c.cell->ItemLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->Index(), c.index);
    EXPECT_EQ(location->SlotTypeId(), static_cast<int32_t>(c.slot));
    EXPECT_EQ(location->MovingBehaviour(), behaviour);
  }
  EXPECT_FALSE(panel->Weapon->IsEmpty.Value()) << "the axe";
  // An empty slot still has a location, as the loop has just shown for the head; only the item is
  // absent.
  EXPECT_TRUE(panel->Head->IsEmpty.Value());
  // The two belt slots are one range: the belt cell shows its first, reported once.
  panel->MarkAsDirty();
  // SetUp has already refreshed the panel, so this frame is a further refresh of the same belt
  // range. The count covers every warning in the log, so another warning from anywhere would fail
  // it as well.
  Frame();
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Warn), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Invalid range size for Equipment"));
}

TEST_F(EquipmentInfoViewModelTest, TheBattleValuesRoundHalvesToTheEvenNeighbour) {
  Wear({900061, 900062, 900064});
  // 0.125 is 12.5 hundredths, a tie that goes to the even 12, while 0.375 is 37.5 hundredths and
  // goes to 38. Eighths are exact in binary, so these are true ties and not products of
  // representation error.
  EXPECT_DOUBLE_EQ(panel->Attack.Value(), 0.12);
  EXPECT_DOUBLE_EQ(panel->WallsAttack.Value(), 0.38);
  EXPECT_DOUBLE_EQ(panel->AttackSpeed.Value(), 0.12);
  // Speed is shown in whole tenths: 2.25 gives 22.5 and rounds to the even 22, and 2.75 below
  // gives 27.5 and rounds to 28. Rounding halves up would give 23 for the first.
  EXPECT_EQ(panel->MovementSpeed.Value(), 22);
  EXPECT_DOUBLE_EQ(panel->Defense.Value(), 3.14159) << "unrounded";
  Wear({900063});
  EXPECT_EQ(panel->MovementSpeed.Value(), 28);
  // Ten times 1e12 is far beyond a 32-bit integer, so the value has to be limited before it is
  // converted.
  Wear({900065});
  EXPECT_EQ(panel->MovementSpeed.Value(), 2147483647) << "kept within the 32-bit range";

  EXPECT_FALSE(panel->SeparateAttacksEnabled.Value()) << "no battle settings from the server";
  auto battle = std::make_shared<BattleSettings>();
  battle->SeparateAttacksEnabled = true;
  settings->Put(battle);
  // The panel is marked by hand, so the check does not depend on a settings change waking it.
  panel->MarkAsDirty();
  Frame();
  EXPECT_TRUE(panel->SeparateAttacksEnabled.Value());
}

TEST_F(EquipmentInfoViewModelTest, ADragHighlightsTheSlotsTheItemFits) {
  // One digit per cell in the order of the list, so the fifth digit stands for the head and
  // "00001000" means the head alone.
  const auto highlighted = [this] {
    std::string marks;
    for (const auto& cell : {panel->Hands, panel->Weapon, panel->Belt, panel->Backpack, panel->Head,
                             panel->Body, panel->Legs, panel->Feet}) {
      marks += cell->IsHiglight.Value() ? '1' : '0';
    }
    return marks;
  };
  // The ids are copied out inside a block so that its read guard is released before dragged takes
  // one of its own.
  int32_t bag = 0, pockets = 0, container = 0;
  {
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto* inventory = guard.Model()->User().Inventory();
    bag = inventory->Backpack()->Id();
    pockets = inventory->Pockets()->Id();
    container = inventory->Pockets()->InventoryId();
  }
  // Builds a cell outside the panel, as the source of a drag. The container id read from the
  // pockets serves for the bag too; only storage and index differ between the calls.
  const auto dragged = [container](int32_t storage, int32_t index) {
    auto cell = std::make_shared<IntractableInventoryItemViewModel>();
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(container).SetStorageId(storage).SetIndex(index);
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    cell->Set(guard, location);
    return cell;
  };
  panel->HiglightCorrectItem(dragged(bag, 6));  // the cap
  EXPECT_EQ(highlighted(), "00001000");
  // The head was marked by the drag before. An item that fits none of the slots must clear that
  // mark, not leave it standing.
  panel->HiglightCorrectItem(dragged(pockets, 0));  // logs
  EXPECT_EQ(highlighted(), "00000000");
  panel->HiglightCorrectItem(dragged(bag, 6));
  // The callback is taken from the weapon's location, yet it clears the head's mark: it acts on
  // the whole panel and not just on the cell it came from.
  panel->Weapon->ItemLocation()->SetHighlitedSlots()(nullptr);  // the drag ends
  EXPECT_EQ(highlighted(), "00000000");
}

}  // namespace
}  // namespace game
