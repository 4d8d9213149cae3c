// The hero's journeys through the assembled application, signed in to the stand-in of the
// servers: out of the sector, to the forest on the horse, arriving by the timed event, in and
// out of the location and home again; a journey sped up, one cancelled, and one to an uncharted
// tile whose location the reply brings. After each step the client's map, transports, hero,
// inventory and scenes are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "base/exceptions.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/commands/cancel_movement_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_fast_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The new player's world map, as the stand-in makes it: the sector, the forest location four
// cells east of it, an uncharted forest tile between them and one sixteen cells east.
constexpr int32_t kMapE2eSector = 1;
constexpr int32_t kMapE2eForest = 3;
constexpr int32_t kMapE2eHorse = 1;
const Vec2IntRef kMapE2eSectorCell{100, 100};
const Vec2IntRef kMapE2eForestCell{104, 100};
const Vec2IntRef kMapE2eNearTile{102, 100};
const Vec2IntRef kMapE2eFarTile{116, 100};

class MapE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ExpectAgreement("after the sign-in");
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    // The server's counts and creation times of the event locations it gave reach the client
    // with its next update of the map section; the client keeps its own creation times even then.
    for (const char* section : {"md", "tr", "ac", "in", "cc"}) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp", "md.gd", "md.gt"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // Leaves the current scene from the player's place in it.
  void Leave() {
    std::shared_ptr<SceneObjectPlace> place;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      std::shared_ptr<SceneObject> player = scene ? scene->Player() : nullptr;
      if (player && player->Place) place = player->Place->Clone();
    });
    ASSERT_TRUE(place);
    const SignedInAssembly::Outcome left = run.Run(std::make_shared<MoveOutSceneCmd>(place));
    EXPECT_EQ(left.ok, 1) << left.message;
  }

  SignedInAssembly::Outcome Ride(const Vec2IntRef& cell) {
    return run.Run(std::make_shared<MoveToSceneCmd>(std::make_shared<Vec2IntRef>(cell), false));
  }

  // Moves the clock to the journey's arrival; the client arrives by its timed event.
  void ArriveOnTime() {
    int64_t arrival = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (user.Map()->MovingState()) {
        arrival = user.Map()->MovingState()->ArriveTime.ToUnixTimeMilliseconds();
      }
    });
    ASSERT_GT(arrival, run.NowMs());
    run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
    EXPECT_TRUE(OutAt().has_value());
  }

  // The scene the hero stands outside of, when it is out of scene and not moving.
  std::optional<int32_t> OutAt() {
    std::optional<int32_t> at;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const SpMapWrapperReadonly* map = user.Map();
      if (map->IsOutScene() && !map->MovingState()) at = map->OutSceneState()->SceneId;
    });
    return at;
  }

  std::optional<int32_t> MountedHorse() {
    std::optional<int32_t> mounted;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      mounted = user.Data()->TransportData->MountedTransportId;
    });
    return mounted;
  }

  // The hero's travel energy with the transports'.
  double EnergyPool() {
    double pool = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      pool = user.Data()->MapData->Energy;
      for (const auto& transport : *user.Data()->TransportData->Transports) {
        if (transport->EnergyInfo) pool += transport->EnergyInfo->Energy;
      }
    });
    return pool;
  }

  SignedInAssembly run;
};

TEST_F(MapE2eTest, ARideToTheForestAndHomeAgreesAtEveryStep) {
  Leave();
  EXPECT_EQ(OutAt(), kMapE2eSector);
  ExpectAgreement("out of the sector");

  const SignedInAssembly::Outcome toForest = Ride(kMapE2eForestCell);
  EXPECT_EQ(toForest.ok, 1) << toForest.message;
  ExpectAgreement("riding to the forest");
  ArriveOnTime();
  EXPECT_EQ(OutAt(), kMapE2eForest);
  ExpectAgreement("at the forest");

  EXPECT_EQ(run.Run(std::make_shared<MoveInSceneCmd>()).ok, 1);
  EXPECT_EQ(MountedHorse(), kMapE2eHorse);
  ExpectAgreement("in the forest");

  Leave();
  EXPECT_EQ(MountedHorse(), std::nullopt);
  ExpectAgreement("out of the forest");
  const SignedInAssembly::Outcome home = Ride(kMapE2eSectorCell);
  EXPECT_EQ(home.ok, 1) << home.message;
  ArriveOnTime();
  EXPECT_EQ(OutAt(), kMapE2eSector);
  EXPECT_EQ(run.Run(std::make_shared<MoveInSceneCmd>()).ok, 1);
  ExpectAgreement("home again");
}

TEST_F(MapE2eTest, ASpedUpJourneyAndACancelledOneAgree) {
  Leave();
  ASSERT_EQ(Ride(kMapE2eForestCell).ok, 1);
  const double energy = EnergyPool();
  const SignedInAssembly::Outcome fast = run.Run(std::make_shared<MoveFastCmd>(false));
  EXPECT_EQ(fast.ok, 1) << fast.message;
  EXPECT_LT(EnergyPool(), energy) << "the speed-up is paid with energy";
  ExpectAgreement("sped up");
  ArriveOnTime();
  EXPECT_EQ(OutAt(), kMapE2eForest);
  ExpectAgreement("at the forest");

  const SignedInAssembly::Outcome far = Ride(kMapE2eFarTile);
  EXPECT_EQ(far.ok, 1) << far.message;
  ExpectAgreement("riding far");
  const SignedInAssembly::Outcome cancelled = run.Run(std::make_shared<CancelMovementCmd>());
  EXPECT_EQ(cancelled.ok, 1) << cancelled.message;
  EXPECT_EQ(OutAt(), kMapE2eForest);
  ExpectAgreement("cancelled");
}

TEST_F(MapE2eTest, AJourneyToAnUnchartedTileBringsItsLocation) {
  Leave();
  const SignedInAssembly::Outcome ride = Ride(kMapE2eNearTile);
  EXPECT_EQ(ride.ok, 1) << ride.message;
  std::optional<int32_t> target;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    if (user.Map()->MovingState()) target = user.Map()->MovingState()->ToSceneId;
  });
  ASSERT_TRUE(target);
  EXPECT_NE(*target, kMapE2eForest);
  ExpectAgreement("riding to the new location");
  ArriveOnTime();
  EXPECT_EQ(OutAt(), target);
  EXPECT_EQ(run.Run(std::make_shared<MoveInSceneCmd>()).ok, 1);
  ExpectAgreement("in the new location");
}

}  // namespace
}  // namespace game
