#include "support/player_world.h"

#include <gtest/gtest.h>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"

namespace game::test {
namespace {

class PlayerWorldTest : public ::testing::Test, protected PlayerWorld {};

TEST_F(PlayerWorldTest, ThePlayerStandsInItsSectorWithItsObjectsAndLocations) {
  const ISpSceneWrapperReadonly* current = Scenes().Current();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Id(), 1);
  EXPECT_EQ(current->TypeId(), SceneTypeId::Homebase);
  EXPECT_TRUE(Scenes().IsSectorCurrent());
  ASSERT_TRUE(Sector().Data()->SceneObjects);
  EXPECT_EQ(Sector().Data()->SceneObjects->size(),
            local_server::NewPlayerState(1, kPlayerWorldSignIn).Scenes.Sector.Objects.size())
      << "the stand-in's new sector, as kept";
  EXPECT_TRUE(current->Player());
  ASSERT_TRUE(data->SceneData->PveScenes);
  EXPECT_EQ(data->SceneData->PveScenes->Count(), 2);
  ASSERT_TRUE(data->HeroData);
  EXPECT_FALSE(data->HeroData->IsDying);
  EXPECT_GT(data->HeroData->Hunger, 0);
  EXPECT_GT(data->HeroData->Thirst, 0);
  EXPECT_EQ(data->NormalizationTime.ToUnixTimeMilliseconds(),
            kPlayerWorldSignIn - local_server::kFirstSignInGapMs);
}

TEST_F(PlayerWorldTest, TheModelHoldsTheKeptContainersHeroAndHorse) {
  ASSERT_TRUE(data->InventoryData && data->InventoryData->Inventory);
  const InventoryContainer& own = *data->InventoryData->Inventory;
  EXPECT_EQ(own.Id, 1);
  EXPECT_EQ(own.NextStorageId, 6);
  EXPECT_EQ(own.Storages.size(), 5u);
  ASSERT_TRUE(data->InventoriesData);
  EXPECT_EQ(data->InventoriesData->NextInventoryId, 104);
  ASSERT_TRUE(data->HeroData);
  EXPECT_EQ(data->HeroData->Level, 2);
  EXPECT_DOUBLE_EQ(data->HeroData->Experience, 140);
  ASSERT_TRUE(data->TransportData && data->TransportData->Transports);
  EXPECT_EQ(data->TransportData->Transports->size(), 1u);
  ASSERT_TRUE(data->TransportData->Inventory);
  EXPECT_EQ(data->TransportData->Inventory->Id, 2);
}

}  // namespace
}  // namespace game::test
