// The client's scene commands through the assembled application, signed in to the stand-in of
// the servers: after each, the client's scene section is the stand-in's kept one brought
// forward to the same time (ids, types, places, states and their times, upgrades, names,
// treasure flags, recipes, the next object id: the whole section as the wire writes it).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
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
constexpr int32_t kE2eBed = 15;
constexpr int32_t kE2eCampfire = 16;
constexpr int32_t kE2eWagon = 18;
constexpr int32_t kE2eKiln = 20;
constexpr SceneObjectTypeId kE2eWoodenWalls{200006};
constexpr SceneObjectTypeId kE2eHog{2};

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
  // One object of the client's sector, read as the wire writes it; empty when it has none.
  std::string ClientObject(int32_t id) {
    std::string text;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const Scene& sector = *user.Data()->SceneData->SectorScene;
      if (sector.SceneObjects->ContainsKey(id)) text = json::ToJsonStr(*(*sector.SceneObjects)[id]);
    });
    return text;
  }

  // The record the client holds for an object of its sector; null when it has none.
  const SceneObject* HeldObject(int32_t id) {
    const SceneObject* held = nullptr;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const Scene& sector = *user.Data()->SceneData->SectorScene;
      if (sector.SceneObjects->ContainsKey(id)) held = (*sector.SceneObjects)[id].get();
    });
    return held;
  }

  SignedInAssembly run;
};

TEST_F(SceneE2eCommandsTest, NamingSeeingMovingAndRemovingAgreeWithTheStandIn) {
  SignedInAssembly::Outcome named = run.Run(std::make_shared<NameChestCmd>(kE2eChest, "Logs"));
  EXPECT_EQ(named.ok, 1) << named.message;
  EXPECT_NE(ClientObject(kE2eChest).find("\"Logs\""), std::string::npos);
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
  EXPECT_EQ(ClientObject(kE2eKiln), "");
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
  SignedInAssembly::Outcome built = run.Run(
      std::make_shared<BuildFacadePartCmd>(kE2eWoodenWalls, SignedInAssembly::PlaceAt(21, 21, 90)));
  EXPECT_EQ(built.ok, 1) << built.message;
  ExpectAgreement("the wall built");
}

TEST_F(SceneE2eCommandsTest, AnUpgradeStartsOnBothSides) {
  SignedInAssembly::Outcome built = run.Run(
      std::make_shared<BuildFacadePartCmd>(kE2eWoodenWalls, SignedInAssembly::PlaceAt(21, 21, 90)));
  ASSERT_EQ(built.ok, 1) << built.message;
  int32_t wall = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    wall = user.Data()->SceneData->SectorScene->NextObjectId - 1;
  });
  SignedInAssembly::Outcome upgraded = run.Run(std::make_shared<UpgradeObjectCmd>(wall));
  EXPECT_EQ(upgraded.ok, 1) << upgraded.message;
  ExpectAgreement("the wall's upgrade started");
}

TEST_F(SceneE2eCommandsTest, TheAdminsObjectIsMergedInPlace) {
  const SceneObject* chest = HeldObject(kE2eChest);
  ASSERT_NE(chest, nullptr);
  SignedInAssembly::Outcome added = run.Run(std::make_shared<AddObjectAdminCmd>(kE2eHog, 5, 6));
  EXPECT_EQ(added.ok, 1) << added.message;
  ExpectAgreement("the hog added");
  EXPECT_EQ(HeldObject(kE2eChest), chest) << "the held records keep their identity";
}

}  // namespace
}  // namespace game
