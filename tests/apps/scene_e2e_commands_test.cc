// The client's scene commands through the assembled application, signed in to the stand-in of
// the servers: after each, the client's scene section is the stand-in's kept one brought
// forward to the same time (ids, types, places, states and their times, upgrades, names,
// treasure flags, recipes, the next object id: the whole section as the wire writes it).

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "apps/local_server/inventory_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_records.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_with_crystals_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The new player's home sector, as the stand-in makes it.
constexpr int32_t kE2ePlayer = 1;
constexpr int32_t kE2eChest = 3;
constexpr int32_t kE2eLootbox = 14;
constexpr int32_t kE2eBed = 15;
constexpr int32_t kE2eCampfire = 16;
constexpr int32_t kE2eWagon = 18;
constexpr int32_t kE2eKiln = 20;
constexpr SceneObjectTypeId kE2eWoodenWalls{200006};
constexpr SceneObjectTypeId kE2eHog{2};

std::shared_ptr<BuildFacadePartCmd> BuildWoodenWallAt(double x, double y, double angle) {
  SceneObjectType walls;
  walls.Id = kE2eWoodenWalls;
  auto cmd = std::make_shared<BuildFacadePartCmd>();
  cmd->FacadePart(walls).Place(SignedInAssembly::PlaceAt(x, y, angle));
  return cmd;
}

class SceneE2eCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ExpectAgreement("after the sign-in");
  }

  // The client's scene section is the stand-in's at the client's time.
  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // Units by item type in the storage of an object of the client's sector.
  std::map<int32_t, int32_t> ClientUnitsOf(int32_t id) {
    std::map<int32_t, int32_t> units;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      units.clear();  // a busy model is read again after a frame
      const Scene& sector = *user.Data()->SceneData->SectorScene;
      if (!sector.SceneObjects->ContainsKey(id)) return;
      const SceneObject& object = *(*sector.SceneObjects)[id];
      if (!object.StorageInfo ||
          !sector.Inventory->Storages.ContainsKey(object.StorageInfo->StorageId)) {
        return;
      }
      const InventoryStorage& storage = *sector.Inventory->Storages[object.StorageInfo->StorageId];
      for (const auto& [itemId, item] : storage.Items) {
        units[static_cast<int32_t>(item->TypeId)] += item->Count();
      }
    });
    return units;
  }
  double ClientCrystals() {
    double crystals = -1;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      crystals = user.Data()->AccountData->Resources->Crystals;
    });
    return crystals;
  }

  SignedInAssembly run;
};

TEST_F(SceneE2eCommandsTest, NamingSeeingMovingAndRemovingAgreeWithTheStandIn) {
  SignedInAssembly::Outcome named = run.Run(std::make_shared<NameChestCmd>(kE2eChest, "Logs"));
  EXPECT_EQ(named.ok, 1) << named.message;
  EXPECT_NE(run.ClientSectorObject(kE2eChest).find("\"Logs\""), std::string::npos);
  ExpectAgreement("the chest named");

  // The player walks up to the wagon first: the move goes with the next request.
  SignedInAssembly::Outcome walked = run.Run(
      std::make_shared<SetSceneObjectPlaceCmd>(kE2ePlayer, SignedInAssembly::PlaceAt(37, 20)));
  EXPECT_EQ(walked.ok, 1) << walked.message;
  SignedInAssembly::Outcome seen = run.Run(std::make_shared<SeeProductsCmd>(kE2eWagon));
  EXPECT_EQ(seen.ok, 1) << seen.message;
  ExpectAgreement("the wagon's products seen");

  SignedInAssembly::Outcome moved = run.Run(
      std::make_shared<MoveFurnitureCmd>(kE2eCampfire, SignedInAssembly::PlaceAt(19, 17, 90)));
  EXPECT_EQ(moved.ok, 1) << moved.message;
  ExpectAgreement("the campfire moved");

  auto remove = std::make_shared<RemoveObjectCmd>();
  remove->FacadePartId(kE2eKiln);
  SignedInAssembly::Outcome removed = run.Run(remove);
  EXPECT_EQ(removed.ok, 1) << removed.message;
  EXPECT_EQ(run.ClientSectorObject(kE2eKiln), "");
  ExpectAgreement("the kiln removed");
}

TEST_F(SceneE2eCommandsTest, TheBedSleepsOnceAndASecondUseIsRefusedLeavingTheClientAsItWas) {
  SignedInAssembly::Outcome slept =
      run.Run(std::make_shared<UseBedCmd>(kE2eBed, SignedInAssembly::PlaceAt(24, 15)));
  EXPECT_EQ(slept.ok, 1) << slept.message;
  ExpectAgreement("the bed used");

  run.Advance(std::chrono::seconds(20));  // the sleep ends
  const std::string before = run.ClientScenes();
  SignedInAssembly::Outcome again =
      run.Run(std::make_shared<UseBedCmd>(kE2eBed, SignedInAssembly::PlaceAt(24, 15)));
  EXPECT_EQ(again.error, 1);
  EXPECT_EQ(again.code, 8) << again.message;
  EXPECT_EQ(run.ClientScenes(), before);
  ExpectAgreement("the second use refused");
}

TEST_F(SceneE2eCommandsTest, AWallIsBuiltOnTheFloorsEdge) {
  SignedInAssembly::Outcome built = run.Run(BuildWoodenWallAt(21, 21, 90));
  EXPECT_EQ(built.ok, 1) << built.message;
  ExpectAgreement("the wall built");
}

TEST_F(SceneE2eCommandsTest, AnUpgradeStartsOnBothSides) {
  SignedInAssembly::Outcome built = run.Run(BuildWoodenWallAt(21, 21, 90));
  ASSERT_EQ(built.ok, 1) << built.message;
  int32_t wall = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    wall = user.Data()->SceneData->SectorScene->NextObjectId - 1;
  });
  SignedInAssembly::Outcome upgraded = run.Run(std::make_shared<UpgradeObjectCmd>(wall));
  EXPECT_EQ(upgraded.ok, 1) << upgraded.message;
  ExpectAgreement("the wall's upgrade started");
}

TEST_F(SceneE2eCommandsTest, TheLootboxOpensAtOnceWithItsLootInItsStorage) {
  // Its type lists its keys (none) and the served settings switch the opening fix on: both sides
  // open it at once, the player stays idle and the loot the stand-in rolls reaches the client.
  auto open = std::make_shared<OpenTreasureCmd>(kE2eLootbox);
  open->SetPlayerPlace(SignedInAssembly::PlaceAt(12, 15));
  SignedInAssembly::Outcome opened = run.Run(open);
  EXPECT_EQ(opened.ok, 1) << opened.message;
  ExpectAgreement("the lootbox opened");
  const SceneObject* lootbox = run.HeldSectorObject(kE2eLootbox);
  ASSERT_NE(lootbox, nullptr);
  ASSERT_NE(lootbox->TreasureInfo, nullptr);
  EXPECT_TRUE(lootbox->TreasureInfo->IsOpened);
  EXPECT_TRUE(lootbox->TreasureInfo->IsLootGenerated);
  const std::map<int32_t, int32_t> loot = ClientUnitsOf(kE2eLootbox);
  EXPECT_GE(loot.count(3) ? loot.at(3) : 0, 3);
  EXPECT_GE(loot.count(6) ? loot.at(6) : 0, 2);
  const SceneObject* player = run.HeldSectorObject(kE2ePlayer);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->StateInfo->CurrentState->OpeningState, nullptr) << "no timed opening";

  // Opened once: a second open is refused by the client's own check.
  auto again = std::make_shared<OpenTreasureCmd>(kE2eLootbox);
  again->SetPlayerPlace(SignedInAssembly::PlaceAt(12, 15));
  SignedInAssembly::Outcome refused = run.Run(again);
  EXPECT_EQ(refused.error, 1);
  EXPECT_EQ(refused.message, "Cannot open: 'SmallChestLootbox' has already been opened.");
  ExpectAgreement("the second open refused");
}

TEST_F(SceneE2eCommandsTest, ACrystalUpgradeOfTheCampfireIsChargedOnBothSides) {
  const double before = ClientCrystals();
  SignedInAssembly::Outcome upgraded =
      run.Run(std::make_shared<UpgradeObjectWithCrystalsCmd>(kE2eCampfire));
  EXPECT_EQ(upgraded.ok, 1) << upgraded.message;
  ExpectAgreement("the campfire's crystal upgrade started");
  // No pine logs are in its upgrade slots: the whole crystal price of its upgrade.
  EXPECT_DOUBLE_EQ(ClientCrystals(), before - 4);
  double kept = -1;
  run.ChangeStandInPlayer(
      [&](local_server::PlayerState& state) { kept = state.Account.Resources.Crystals; });
  EXPECT_DOUBLE_EQ(ClientCrystals(), kept);

  // The upgrade runs its duration from the command and replaces the campfire on both sides.
  run.Advance(std::chrono::hours(1) + std::chrono::seconds(1));
  EXPECT_EQ(run.ClientSectorObject(kE2eCampfire), "");
  ExpectAgreement("the campfire upgraded");
}

// Two of the five pine logs of the campfire's upgrade wait in its upgrade slots: the price is
// what the three missing ones are worth of the upgrade's 4 crystals (2.4, rounded up), and the
// logs it counted go with the upgrade on both sides.
TEST_F(SceneE2eCommandsTest, ACrystalUpgradeCountsTheLogsInTheUpgradeSlotsAndUsesThemUp) {
  run.ChangeStandInPlayer([](local_server::PlayerState& state) {
    local_server::Scene& sector = state.Scenes.Sector;
    const local_server::SceneObject* campfire = sector.Find(kE2eCampfire);
    ASSERT_TRUE(campfire && campfire->Storage);
    local_server::ItemStorage* storage = sector.Inventory.Find(campfire->Storage->StorageId);
    ASSERT_NE(storage, nullptr);
    local_server::Item logs;
    logs.TypeId = 3;
    logs.Stack = local_server::StackPart{.Count = 2};
    storage->Add(/*index=*/4, logs);  // the first upgrade slot
  });
  ASSERT_TRUE(run.FullRefresh());
  ASSERT_EQ(ClientUnitsOf(kE2eCampfire), (std::map<int32_t, int32_t>{{3, 2}}));
  ExpectAgreement("the logs in the upgrade slots");

  const double before = ClientCrystals();
  SignedInAssembly::Outcome upgraded =
      run.Run(std::make_shared<UpgradeObjectWithCrystalsCmd>(kE2eCampfire));
  EXPECT_EQ(upgraded.ok, 1) << upgraded.message;
  EXPECT_DOUBLE_EQ(ClientCrystals(), before - 3);
  double kept = -1;
  run.ChangeStandInPlayer(
      [&](local_server::PlayerState& state) { kept = state.Account.Resources.Crystals; });
  EXPECT_DOUBLE_EQ(kept, before - 3);
  EXPECT_TRUE(ClientUnitsOf(kE2eCampfire).empty());
  ExpectAgreement("the crystal upgrade with logs in the slots");
}

TEST_F(SceneE2eCommandsTest, TheAdminsObjectIsMergedInPlace) {
  const SceneObject* chest = run.HeldSectorObject(kE2eChest);
  ASSERT_NE(chest, nullptr);
  SignedInAssembly::Outcome added = run.Run(std::make_shared<AddObjectAdminCmd>(kE2eHog, 5, 6));
  EXPECT_EQ(added.ok, 1) << added.message;
  ExpectAgreement("the hog added");
  EXPECT_EQ(run.HeldSectorObject(kE2eChest), chest) << "the held records keep their identity";
}

}  // namespace
}  // namespace game
