// A raid through the assembled application, signed in to the stand-in of the servers: out of the
// sector, the raid on Ash started, the journey and the camp brought by the next poll, the arrival
// into the camp by the timed event, and the raid ended by leaving the camp. After each step the
// client's raid part, map and scenes are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int64_t kRaidE2eAsh = 9001;

class RaidE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ra", "md"}) {
      EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // Leaves the current scene from the player's place in it.
  SignedInAssembly::Outcome Leave() {
    std::shared_ptr<SceneObjectPlace> place;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      std::shared_ptr<SceneObject> player = scene ? scene->Player() : nullptr;
      if (player && player->Place) place = player->Place->Clone();
    });
    return run.Run(std::make_shared<MoveOutSceneCmd>(place));
  }

  SignedInAssembly run;
};

TEST_F(RaidE2eTest, ARaidTravelsIntoTheCampAndEndsWhenTheHeroLeavesIt) {
  ASSERT_EQ(Leave().ok, 1);
  const SignedInAssembly::Outcome raided = run.Run(std::make_shared<RaidUserCmd>(kRaidE2eAsh));
  ASSERT_EQ(raided.ok, 1) << raided.message;
  // The next poll brings the journey, the camp and the raid part whole.
  run.Advance(std::chrono::seconds(1));
  int64_t arrival = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    ASSERT_TRUE(user.Map()->MovingState());
    ASSERT_TRUE(user.Scenes()->PvpScene());
    EXPECT_EQ(user.Map()->MovingState()->ToSceneId, user.Scenes()->PvpScene()->Id());
    EXPECT_TRUE(user.Raids()->IsRaiding());
    arrival = user.Map()->MovingState()->ArriveTime.ToUnixTimeMilliseconds();
  });
  ExpectAgreement("the journey");

  run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* current = user.Scenes()->Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Id(), user.Scenes()->PvpScene()->Id());
    EXPECT_TRUE(current->Player());
  });
  ExpectAgreement("the arrival in the camp");

  const SignedInAssembly::Outcome left = Leave();
  ASSERT_EQ(left.ok, 1) << left.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Scenes()->PvpScene());
    EXPECT_FALSE(user.Raids()->IsRaiding());
    EXPECT_TRUE(user.Raids()->CanAttackAt(kRaidE2eAsh));
    EXPECT_TRUE(user.Map()->IsOutScene());
  });
  // The client's record keeps the PvP scene (only its wrapper goes) until the next whole state.
  for (const char* section : {"ra", "md"}) {
    EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt"}), "") << section;
  }
  EXPECT_EQ(run.SectionDifference("sd", {"sd.pv"}), "");
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the whole state after the raid");
}

}  // namespace
}  // namespace game
