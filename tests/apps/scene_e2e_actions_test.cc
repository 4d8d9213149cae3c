// The client's preliminary scene actions and the returning device through the assembled
// application, signed in to the stand-in of the servers: the actions go with the next request
// and the stand-in replays them; a batch the stand-in refuses gives the client the stand-in's
// whole data; a second sign-in after the clock moved replays the rest of the gap. After each
// step the client's scene section is the stand-in's kept one brought forward to the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/mine_resource_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/reset_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/scene_attack_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_target_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_portal_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The new player's home sector, as the stand-in makes it.
constexpr int32_t kActionsPlayer = 1;
constexpr int32_t kActionsChest = 3;
constexpr int32_t kActionsTree = 9;
constexpr int32_t kActionsHog = 12;
constexpr int32_t kActionsCampfire = 16;
constexpr int32_t kActionsOwnContainer = 1;     // the player's container
constexpr int32_t kActionsSectorContainer = 3;  // the home sector's container
// The dungeon of the served tables: its entrance scene type and the entrance's portal.
constexpr int32_t kActionsDungeonType = 500;
constexpr int32_t kActionsPortalType = 500002;

class SceneE2eActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ExpectAgreement("after the sign-in");
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SceneDifference(), "");
  }
  // The player walks up beside the hog and attacks it.
  void WalkUpAndAttackTheHog() {
    auto walk =
        std::make_shared<SetSceneObjectPlaceCmd>(kActionsPlayer, SignedInAssembly::PlaceAt(29, 30));
    EXPECT_EQ(run.Run(walk).ok, 1);
    auto attack = std::make_shared<SceneAttackCmd>();
    attack->SetOwner(kActionsPlayer, SignedInAssembly::PlaceAt(29, 30))
        .SetTarget(kActionsHog, SignedInAssembly::PlaceAt(30, 30));
    SignedInAssembly::Outcome attacked = run.Run(attack);
    EXPECT_EQ(attacked.ok, 1) << attacked.message;
  }
  // A named request carries the queued actions to the stand-in.
  void Send(const std::string& chestName) {
    SignedInAssembly::Outcome named =
        run.Run(std::make_shared<NameChestCmd>(kActionsChest, chestName));
    EXPECT_EQ(named.ok, 1) << named.message;
  }

  SignedInAssembly run;
};

TEST_F(SceneE2eActionsTest, TheHogIsAttackedAndThePlayerMovedAndResetOnBothSides) {
  WalkUpAndAttackTheHog();
  Send("Hunt");
  ExpectAgreement("the attack sent");

  run.Advance(std::chrono::seconds(5));  // the hit lands and the attack ends
  Send("After the hunt");
  ExpectAgreement("the hit landed");

  SignedInAssembly::Outcome reset = run.Run(std::make_shared<ResetStateCmd>());
  EXPECT_EQ(reset.ok, 1) << reset.message;
  EXPECT_EQ(run.ClientSectorObject(kActionsHog).find(R"("hp":20,)"), std::string::npos)
      << "the hog was hit: " << run.ClientSectorObject(kActionsHog);
  Send("Rest");
  ExpectAgreement("the player's state reset");
}

// The hog, one hit from death, is killed: on both sides its corpse holds the loot it carried, and
// the loot the player takes from the corpse into the pockets agrees too.
TEST_F(SceneE2eActionsTest, AKilledHogLeavesItsLootInItsCorpseAndThePlayerTakesIt) {
  std::optional<local_server::RolledLoot> carried;
  run.ChangeStandInPlayer([&](local_server::PlayerState& kept) {
    local_server::SceneObject& hog = *kept.Scenes.Sector.Find(kActionsHog);
    hog.Mob->Battle.Health = 1;
    carried = hog.Mob->Loot;
  });
  ASSERT_TRUE(carried && carried->Items.Count() > 0) << "the stand-in's hog carries a loot";
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  ExpectAgreement("the hog one hit from death");

  WalkUpAndAttackTheHog();
  Send("Hunt");
  run.Advance(std::chrono::seconds(10));  // the hit lands, the hog dies and leaves its corpse
  Send("After the hunt");
  ExpectAgreement("the hog dead");
  EXPECT_EQ(run.ClientSectorObject(kActionsHog), "");

  // The corpse and what its storage holds, on the client.
  int32_t corpseStorage = 0;
  std::vector<std::pair<int32_t, int32_t>> held;  // (type, count) by slot
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly& sector = *user.Scenes()->Current();
    for (const auto& [id, object] : *sector.Objects()) {
      if (!object->IsCorpse() || !object->StorageInfo) continue;
      corpseStorage = object->StorageInfo->StorageId;
      const auto storage = sector.Inventory()->Storage(corpseStorage);
      for (const auto& slot : storage->Storage()->Slots) {
        const auto item = storage->Items().OneAt(slot.get());
        held.emplace_back(static_cast<int32_t>(item->TypeId), item->Count());
      }
    }
  });
  ASSERT_NE(corpseStorage, 0) << "a corpse with a storage";
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (const auto& [typeId, count] : carried->Items) expected.emplace_back(typeId, count);
  EXPECT_EQ(held, expected);

  // Taken into a free slot of the pockets.
  std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  ASSERT_TRUE(kept);
  int32_t pockets = 0;
  for (const auto& [id, storage] : kept->Inventory.Inventory.Storages) {
    if (storage.TypeId == local_server::storage_types::kPockets) pockets = id;
  }
  local_server::ItemStorage& own = *kept->Inventory.Inventory.Find(pockets);
  int32_t free = 0;
  while (own.At(free)) ++free;
  auto take = std::make_shared<MoveItemCmd>();
  take->From(kActionsSectorContainer, corpseStorage, 0).To(kActionsOwnContainer, pockets, free);
  SignedInAssembly::Outcome taken = run.Run(take);
  ASSERT_EQ(taken.ok, 1) << taken.message;
  Send("Loot taken");
  ExpectAgreement("the loot taken");
  EXPECT_EQ(run.SectionDifference("in", {"ac.b.lp"}), "");
  kept = run.StandInPlayer();
  ASSERT_TRUE(kept);
  const local_server::Item* pocketed = kept->Inventory.Inventory.Find(pockets)->At(free);
  ASSERT_NE(pocketed, nullptr);
  EXPECT_EQ(pocketed->TypeId, expected.front().first);
  EXPECT_EQ(pocketed->Count(), expected.front().second);
}

// The build mode and the targets stay on the client: nothing is sent, and the scenes still agree.
TEST_F(SceneE2eActionsTest, BuildModeAndTargetsSwitchOnTheClientAlone) {
  const size_t requests = run.game.Requests().size();
  EXPECT_EQ(run.Run(std::make_shared<SetBuildModeCmd>(true)).ok, 1);
  EXPECT_EQ(run.Run(std::make_shared<SetAttackTargetCmd>(kActionsHog)).ok, 1);
  bool buildMode = false;
  std::optional<int32_t> target;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpScenesWrapperReadonly& scenes = *user.Scenes();
    buildMode = scenes.Current() && scenes.Current()->IsBuildMode();
    target = scenes.AttackTargetId();
  });
  EXPECT_TRUE(buildMode);
  EXPECT_EQ(target, kActionsHog);
  EXPECT_EQ(run.Run(std::make_shared<SetBuildModeCmd>(false)).ok, 1);
  EXPECT_EQ(run.Run(std::make_shared<SetAttackTargetCmd>(std::nullopt)).ok, 1);
  run.ReadPlayer([&](const SpUserWrapper& user) {
    buildMode = user.Scenes()->Current()->IsBuildMode();
    target = user.Scenes()->AttackTargetId();
  });
  EXPECT_FALSE(buildMode);
  EXPECT_EQ(target, std::nullopt);
  EXPECT_EQ(run.game.Requests().size(), requests);
  ExpectAgreement("the local commands");
}

TEST_F(SceneE2eActionsTest, TheTreeIsMinedStrokeByStrokeAlike) {
  EXPECT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kActionsPlayer,
                                                             SignedInAssembly::PlaceAt(29, 10)))
                .ok,
            1);
  for (int stroke = 0; stroke < 5; ++stroke) {
    SCOPED_TRACE(stroke);
    SignedInAssembly::Outcome mined =
        run.Run(std::make_shared<MineResourceCmd>(kActionsTree, SignedInAssembly::PlaceAt(29, 10)));
    EXPECT_EQ(mined.ok, 1) << mined.message;
    Send("Stroke " + std::to_string(stroke));
    ExpectAgreement("the stroke sent");
    run.Advance(std::chrono::seconds(10));
  }
  Send("Felled");
  EXPECT_NE(run.ClientSectorObject(kActionsTree).find(R"("m":{"c":0,)"), std::string::npos)
      << "no chop left: " << run.ClientSectorObject(kActionsTree);
  ExpectAgreement("the tree mined");
}

TEST_F(SceneE2eActionsTest, ABatchNamingAnObjectTheStandInLacksGivesTheClientItsWholeData) {
  // Another device has killed the hog meanwhile.
  run.ChangeStandInPlayer([](local_server::PlayerState& kept) {
    local_server::RemoveObject(kept.Scenes.Sector, kActionsHog);
  });
  auto attack = std::make_shared<SceneAttackCmd>();
  attack->SetOwner(kActionsPlayer, SignedInAssembly::PlaceAt(29, 30))
      .SetTarget(kActionsHog, SignedInAssembly::PlaceAt(30, 30));
  EXPECT_EQ(run.Run(attack).ok, 1);
  EXPECT_NE(run.ClientSectorObject(kActionsHog), "");
  const SceneObject* chest = run.HeldSectorObject(kActionsChest);
  Send("Refused");
  EXPECT_EQ(run.HeldSectorObject(kActionsChest), chest) << "the held records keep their identity";
  EXPECT_EQ(run.ClientSectorObject(kActionsHog), "");
  ExpectAgreement("the stand-in's data taken");
}

TEST_F(SceneE2eActionsTest, ASecondSignInAfterTheClockMovedReplaysTheRestOfTheGapAlike) {
  const std::string before = run.ClientSectorObject(kActionsCampfire);
  ASSERT_NE(before.find("\"sa\":{\"u\""), std::string::npos) << "the campfire's upgrade runs";
  // Away past the campfire's upgrade.
  ASSERT_TRUE(run.SignInAgain(std::chrono::minutes(45)))
      << base::ExceptionMessage(run.SignInError());
  EXPECT_NE(run.ClientSectorObject(kActionsCampfire), before);
  ExpectAgreement("the second sign-in");
}

// Assemblies follow one another in one process: the one after a restart signs in afresh, as a
// new device of its own world.
TEST(SceneE2eAssembliesTest, TheAssemblyAfterARestartedOneSignsInAsANewDevice) {
  {
    SignedInAssembly first;
    ASSERT_TRUE(first.SignIn()) << base::ExceptionMessage(first.SignInError());
    ASSERT_TRUE(first.SignInAgain()) << base::ExceptionMessage(first.SignInError());
  }
  SignedInAssembly next;
  ASSERT_TRUE(next.SignIn()) << base::ExceptionMessage(next.SignInError());
  EXPECT_EQ(next.SceneDifference(), "");
}

// A scripted world: the player stands in a dungeon's entrance scene beside its portal. The portal
// leads into node II, and the group of the two scenes is made on the way.
TEST_F(SceneE2eActionsTest, APortalLeadsFromTheEntranceSceneIntoNodeTwoMakingTheGroup) {
  int32_t portal = 0;
  run.ChangeStandInPlayer([&](local_server::PlayerState& kept) {
    local_server::Scene dungeon;
    dungeon.Id = kept.Scenes.NextSceneId++;
    dungeon.TypeId = kActionsDungeonType;
    dungeon.SizeX = dungeon.SizeY = 16;
    dungeon.Inventory.Id = 40;
    local_server::SceneObject player = *kept.Scenes.Sector.Find(kActionsPlayer);
    kept.Scenes.Sector.Objects.Remove(kActionsPlayer);
    player.Id = dungeon.NextObjectId++;
    player.At = local_server::Place{local_server::Position{8, 8}, 0};
    dungeon.Objects.Add(player.Id, player);
    portal = local_server::AddObject(dungeon, *local_server::Rows().Object(kActionsPortalType),
                                     local_server::Place{local_server::Position{8, 9}, 0},
                                     kept.NormalizationTime)
                 .Id;
    kept.Scenes.PveScenes.push_back(dungeon);
    kept.Map.InScene->SceneId = dungeon.Id;
  });
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  ExpectAgreement("in the entrance scene");

  SignedInAssembly::Outcome used =
      run.Run(std::make_shared<UsePortalCmd>(portal, SignedInAssembly::PlaceAt(8, 8)));
  EXPECT_EQ(used.ok, 1) << used.message;
  int32_t groups = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const UserSceneData& scenes = *user.Data()->SceneData;
    groups = scenes.PveGroups ? scenes.PveGroups->Count() : 0;
  });
  EXPECT_EQ(groups, 1);
  ExpectAgreement("through the portal");
}

}  // namespace
}  // namespace game
