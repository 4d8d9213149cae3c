// The chest grid over the stand-in's new player in its sector (the "Camp chest" beside the
// bench), its storage type's slots changed per case: the cells of the regular slots and the page
// padding, the name field of a chest, the cells' behaviour, and a refresh before Set or after the
// object has gone.

#include "game/view_models/modules/chest/chest_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/static_data_copy.h"
#include "support/view_models/recording_inventory_behaviour.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

class ChestPanelTest : public test::SceneSwitchFixture {
 protected:
  // Signs in with the chest's storage type holding `slots` (none: as served).
  void SignIn(std::optional<std::vector<SlotRange>> slots = std::nullopt) {
    // The storage type's id is known only from a signed-in world, so the first call signs in once
    // just to look it up. Later calls skip this and reuse the ids found then.
    if (!storageType) {
      SignInWorld();
      auto guard = Read();
      const auto* scene = guard.Model()->User().Scenes()->Current();
      const auto chest = scene->Object([](const SceneObject& object) { return object.IsChest(); });
      ASSERT_NE(chest, nullptr);
      chestId = chest->Id;
      bench = scene->Object([](const SceneObject& object) { return object.IsBench(); })->Id;
      const auto storage = scene->Inventory()->Storage(chest.get());
      ASSERT_NE(storage, nullptr);
      storageType = storage->Type().Id;
    }
    if (slots) {
      // The edit works on a copy of the static data, which is put in place as a whole by Set
      // below.
      auto data = test::CopyStaticData(*statics->Data());
      for (auto& type : data->Inventory->Storages) {
        if (!type || type->Id != *storageType) continue;
        // The matching type is copied and its pointer swapped, so the object the entry pointed to
        // before keeps its slots.
        auto edited = std::make_shared<InventoryStorageType>(*type);
        edited->Slots = *slots;
        type = edited;
      }
      statics->Set(data);
    }
    // Signs in after the static data is final, so the chest's storage is built with the new slots.
    // On a first call this is the second sign-in.
    SignInWorld();
  }
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  std::shared_ptr<ChestViewModel> Panel(std::optional<int32_t> objectId = std::nullopt) {
    auto panel = std::make_shared<ChestViewModel>();
    // The recording behaviour is handed in here, and the cells with a location are expected to
    // carry this same object.
    panel->Set(objectId.value_or(chestId), nullptr, behaviour);
    panel->Enable();
    // The cells are read only after a frame has run with the panel enabled.
    Frame();
    return panel;
  }

  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::optional<StorageTypeId> storageType;
  int32_t chestId = 0, bench = 0;
};

TEST_F(ChestPanelTest, TheRegularSlotsGiveCellsPaddedToFullPages) {
  struct Case {
    std::string name;
    std::vector<SlotRange> slots;
    std::vector<int32_t> indexes;  // the cells with a location, in order
    int32_t empty;
  };
  // The end is exclusive, as in SlotRange: range(1, 9) gives the eight indexes 1 to 8.
  const auto range = [](int32_t start, int32_t end) {
    std::vector<int32_t> out;
    for (int32_t i = start; i < end; ++i) out.push_back(i);
    return out;
  };
  // The expected counts follow from pages of 25 cells: 12 slots need 13 empty cells, 25 need none,
  // and 26 open a second page, 50 - 26 = 24. Keyholes give no cells: slots 1 to 8 alone make 8 +
  // 17 = 25, and a storage without regular slots has no page at all.
  const Case cases[] = {
      {"12", {{SlotTypeId::Regular, 0, 12}}, range(0, 12), 13},
      {"25", {{SlotTypeId::Regular, 0, 25}}, range(0, 25), 0},
      {"26", {{SlotTypeId::Regular, 0, 26}}, range(0, 26), 24},
      {"none", {{SlotTypeId::Keyhole, 0, 2}}, {}, 0},
      {"a keyhole first",
       {{SlotTypeId::Keyhole, 0, 1}, {SlotTypeId::Regular, 1, 9}},
       range(1, 9),
       17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn(c.slots);
    const auto panel = Panel();
    ASSERT_EQ(panel->ChestItems.Count(), static_cast<int32_t>(c.indexes.size()) + c.empty);
    for (int32_t i = 0; i < panel->ChestItems.Count(); ++i) {
      const auto& location = panel->ChestItems.At(i)->ItemLocation();
      // Cells past the last regular slot are padding and have no location, so there is nothing
      // more to compare.
      if (i >= static_cast<int32_t>(c.indexes.size())) {
        EXPECT_EQ(location, nullptr) << i;
        continue;
      }
      ASSERT_NE(location, nullptr) << i;
      // The location holds the slot's index in the storage, not the cell's position. With a
      // keyhole at 0 the first cell points at slot 1.
      EXPECT_EQ(location->Index(), c.indexes[static_cast<size_t>(i)]);
      EXPECT_EQ(location->MovingBehaviour(), behaviour);
    }
    // Each case signs in again, so the panel of the previous case is disabled first.
    panel->Disable();
  }
}

TEST_F(ChestPanelTest, AChestShowsItsNameFieldAndAnotherContainerHidesIt) {
  SignIn();
  const auto chest = Panel();
  EXPECT_EQ(chest->SceneObjectId.Value(), chestId);
  EXPECT_TRUE(chest->ShowNameField.Value());
  EXPECT_EQ(chest->ChestName->DefaultText.Value(), "Camp chest");
  EXPECT_TRUE(chest->StorageName.Value().has_value());
  EXPECT_FALSE(chest->CanTakeItem.Value());
  chest->Disable();
  // The bench also has an object id the panel can show, but it is no chest, so the name field is
  // hidden.
  const auto benchPanel = Panel(bench);
  EXPECT_FALSE(benchPanel->ShowNameField.Value());
  benchPanel->Disable();
}

TEST_F(ChestPanelTest, NoRefreshBeforeSetOrWithoutTheObject) {
  SignIn();
  // Built by hand because Panel would call Set; enabling alone must neither fill cells nor choose
  // an object.
  auto unset = std::make_shared<ChestViewModel>();
  unset->Enable();
  Frame();
  EXPECT_EQ(unset->ChestItems.Count(), 0);
  EXPECT_EQ(unset->SceneObjectId.Value(), 0);
  unset->Disable();
  // Here Set is called, but with an id that no object has, so the refresh finds nothing and leaves
  // the grid empty.
  const auto gone = Panel(4040);
  EXPECT_EQ(gone->ChestItems.Count(), 0);
  EXPECT_FALSE(gone->ShowNameField.Value());
  gone->Disable();
}

}  // namespace
}  // namespace game
