// The HUD's belt button over the new player: what it shows for an empty belt, a weapon in the
// belt and a usable stack, and what a tap does for each (the swap of belt and weapon, one item
// used with its sound at the command's start, nothing while the hero is dead, the mounted
// refusal alone).

#include "game/view_models/modules/hud/belt_hud_button_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "support/fake_error_classifier.h"
#include "support/recording_game_notifications.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

constexpr InventoryItemTypeId kBeltAxe{11};  // the new player's weapon; here it fits the belt too
constexpr InventoryItemTypeId kBeltCheese{50001};  // food; here it fits the belt
constexpr int32_t kBeltTestWeaponIndex = 6;        // of the served equipment
constexpr int32_t kBeltTestBeltIndex = 7;

// Wears chosen items in the weapon and belt slots and taps the button. The static data is changed
// so that one weapon fits both slots and one food fits the belt.
class BeltHudButtonTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    // Works on a copy, so the data held by the service is replaced as a whole and not edited under
    // its readers.
    auto data = test::CopyStaticData(*statics->Data());
    for (const auto& type : data->Inventory->Items) {
      // The belt is added to the axe's slots and the others are kept, so the axe can move both
      // ways between weapon and belt.
      if (type->Id == kBeltAxe)
        type->EquipmentInfo->Slots->push_back(static_cast<int32_t>(SlotTypeId::Belt));
      if (type->Id == kBeltCheese) {
        // A new info object replaces whatever the food had: it fits the belt alone and carries no
        // durability of its own.
        type->EquipmentInfo = std::make_shared<EquipmentTypeInfo>();
        type->EquipmentInfo->Slots = std::vector<int32_t>{static_cast<int32_t>(SlotTypeId::Belt)};
      }
    }
    // Comes after the edits and before Set, so what is cached matches the changed types.
    data->Inventory->Cache();
    statics->Set(data);
    // Made once the changed data is in place, so it starts from types that fit the belt.
    button = std::make_shared<BeltHudButtonViewModel>();
    button->Enable();
    Frame();
  }

  // The equipment's weapon and belt slots hold these (none: empty); the other slots stay.
  void Wear(std::optional<InventoryItemTypeId> weapon, std::optional<InventoryItemTypeId> belt,
            int32_t beltCount = 1) {
    // Both slots are emptied before either is filled, so a case does not depend on what the one
    // before it left there.
    Edit([&](CompositeModel& model) {
      auto equipment = model.User().Inventory()->Equipment();
      for (const int32_t index : {kBeltTestWeaponIndex, kBeltTestBeltIndex}) {
        if (const auto item = equipment->Items().OneAt(index)) (void)equipment->Remove(*item);
      }
      const auto& items = *statics->Data()->Inventory;
      // The weapon is a single item, while the belt takes the count given, as for a stack of five.
      if (weapon) (void)equipment->Add(items.Item(*weapon)->New(1), kBeltTestWeaponIndex);
      if (belt) (void)equipment->Add(items.Item(*belt)->New(beltCount), kBeltTestBeltIndex);
      // The items are changed directly here, so the change is announced by hand; the frame below
      // lets the button catch up.
      equipment->OnChanged.Enqueue();
    });
    Frame();
  }
  // The type in the equipment slot; none when it is empty.
  std::optional<InventoryItemTypeId> At(int32_t index) {
    // The guard is held until the type has been copied out, so the result stays valid after the
    // function returns.
    const auto guard = Read();
    const auto item = guard.Model()->User().Inventory()->Equipment()->Items().OneAt(index);
    return item ? std::optional(item->TypeId) : std::nullopt;
  }
  int32_t CountAt(int32_t index) {
    const auto guard = Read();
    const auto item = guard.Model()->User().Inventory()->Equipment()->Items().OneAt(index);
    // An empty slot counts as 0, the same as the button shows.
    return item ? item->Count() : 0;
  }

  // The service is built before the slot that registers it, and both exist before SetUp makes the
  // button.
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  std::shared_ptr<test::RecordingSoundService> sounds =
      std::make_shared<test::RecordingSoundService>();
  core::test::ScopedService<ISoundService> soundsSlot{sounds};
  // A refused move or use reaches the command error service.
  core::test::ScopedService<core::ILogicCmdErrorService> errorSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  std::shared_ptr<BeltHudButtonViewModel> button;  // made in SetUp
};

TEST_F(BeltHudButtonTest, ShowsTheBeltItemAndItsCountOnlyWhenUsable) {
  struct Case {
    const char* name;
    std::optional<InventoryItemTypeId> weapon;
    std::optional<InventoryItemTypeId> belt;
    int32_t beltCount;
    bool active;
    InventoryItemTypeId icon;
    int32_t count;
    double maxDurability;
  };
  // A count is shown for a usable item alone: the axe in the belt gives 0 although one is there,
  // the food gives 5. The axe brings its maximum durability of 40, the food has none. An empty
  // belt leaves the button active as long as a weapon can be swapped into it.
  const Case cases[] = {
      {"weapon, empty belt", kBeltAxe, std::nullopt, 1, true, InventoryItemTypeId::Empty, 0, 0},
      {"a second weapon in the belt", kBeltAxe, kBeltAxe, 1, true, kBeltAxe, 0, 40},
      {"a usable stack", std::nullopt, kBeltCheese, 5, true, kBeltCheese, 5, 0},
      {"neither slot", std::nullopt, std::nullopt, 1, false, InventoryItemTypeId::Empty, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wear(c.weapon, c.belt, c.beltCount);
    EXPECT_EQ(button->Active.Value(), c.active);
    EXPECT_EQ(button->BeltIconId->TypeId.Value(), static_cast<int32_t>(c.icon));
    EXPECT_EQ(button->CountBeltItems.Value(), c.count);
    EXPECT_DOUBLE_EQ(button->MaxDurabilityBeltItem.Value(), c.maxDurability);
  }
}

// Two taps from one start: the axe goes to an empty belt, then back to the empty weapon slot. A
// swap therefore works with one side empty, in both directions.
TEST_F(BeltHudButtonTest, ATapSwapsTheWeaponAndTheBeltWhenTheBeltItemCannotBeUsed) {
  Wear(kBeltAxe, std::nullopt);
  button->OnSecondaryAttack();
  Frame();
  EXPECT_EQ(At(kBeltTestBeltIndex), kBeltAxe) << "the weapon went to the belt";
  EXPECT_EQ(At(kBeltTestWeaponIndex), std::nullopt);

  button->OnSecondaryAttack();
  Frame();
  EXPECT_EQ(At(kBeltTestWeaponIndex), kBeltAxe) << "and back";
  EXPECT_EQ(At(kBeltTestBeltIndex), std::nullopt);
  // Swapping is not using, so no item sound is played.
  EXPECT_TRUE(sounds->ItemSounds().empty());
}

TEST_F(BeltHudButtonTest, ATapUsesOneItemWithItsSoundButNotWhileTheHeroIsDead) {
  Wear(std::nullopt, kBeltCheese, 5);
  button->OnSecondaryAttack();
  Frame();
  // One tap takes one item from the stack, 5 to 4, and does not move the rest to the weapon slot.
  EXPECT_EQ(CountAt(kBeltTestBeltIndex), 4);
  ASSERT_EQ(sounds->ItemSounds().size(), 1u);
  // The sound is asked for by the item's type id.
  EXPECT_EQ(sounds->ItemSounds()[0], static_cast<int32_t>(kBeltCheese));
  EXPECT_EQ(button->CountBeltItems.Value(), 4);

  // The belt still holds four usable items, so the dead flag is what stops the second tap. Count
  // and number of sounds must both stay as they were after the first.
  Edit([](CompositeModel& model) {
    model.User().Data()->HeroData->BattleParameters->IsDead = true;
  });
  button->OnSecondaryAttack();
  Frame();
  EXPECT_EQ(CountAt(kBeltTestBeltIndex), 4);
  EXPECT_EQ(sounds->ItemSounds().size(), 1u);
}

TEST_F(BeltHudButtonTest, AMountedHeroIsOnlyToldSo) {
  // The same start as in the swap test, where a tap moves the axe. Here the mount is the one
  // difference.
  Wear(kBeltAxe, std::nullopt);
  Edit([](CompositeModel& model) {
    const auto all = model.User().Transports()->All();
    // Guards the front() below. Inside a lambda a failed ASSERT leaves the lambda, not the test.
    ASSERT_FALSE(all.empty());
    model.User().Data()->TransportData->MountedTransportId = all.front()->Id;
  });
  button->OnSecondaryAttack();
  Frame();
  ASSERT_EQ(notifications->Queued().size(), 1u);
  // The queue holds notifications through a base type, so the cast checks which kind was sent.
  EXPECT_NE(dynamic_cast<const CancelActionWhileOnMount*>(notifications->Queued()[0].get()),
            nullptr);
  EXPECT_EQ(At(kBeltTestWeaponIndex), kBeltAxe) << "nothing moved";
}

}  // namespace
}  // namespace game
