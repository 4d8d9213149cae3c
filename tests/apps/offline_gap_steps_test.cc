// The client's normalizer brings a signed-in player's data over an offline gap to the same state
// in one call as in steps of one second: effects that tick and expire, the energy refilling, the
// horse's charge running out, the paid revivals' reset and the sector's timed states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/challenge_records.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/transport_rules.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/json_agreement.h"
#include "support/kept_player_sign_in.h"

namespace game {
namespace {

constexpr int64_t kGapStepsAccount = 12;
constexpr int64_t kGapStepsSignIn = 1'800'000'000'000;  // on the 100 ms grid
constexpr int64_t kGapStepsKept = kGapStepsSignIn - local_server::kFirstSignInGapMs;
constexpr int64_t kGapStepsSecond = 1000;
constexpr int64_t kGapStepsMinute = 60 * kGapStepsSecond;

base::DateTime GapStepsTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

class OfflineGapStepsTest : public ::testing::Test {
 protected:
  void SignIn(const local_server::PlayerState& kept) {
    ASSERT_TRUE(player.SignIn(kGapStepsAccount, kept));
  }

  void NormalizeTo(int64_t ms) { player.NormalizeTo(ms); }

  std::string DataJson() { return player.DataJson(); }

  // Leaves out the new player's stay-online challenge: the tracking walks the open challenges
  // only, so one call counts the whole gap's seconds while steps stop at the goal.
  static void LeaveOutStayOnline(local_server::PlayerState& kept) {
    if (!kept.Challenges || !kept.Challenges->All) return;
    auto& all = *kept.Challenges->All;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const local_server::ChallengeRecord& challenge) {
                               return challenge.Daily && challenge.Daily->Goal &&
                                      challenge.Daily->Goal->BeOnline;
                             }),
              all.end());
  }

  // Signs in over `kept` twice, normalizing to `target` in one call and then in steps of one
  // second from `kGapStepsKept`: the two states must agree member for member.
  void ExpectOneCallAgreesWithSteps(local_server::PlayerState kept, int64_t target) {
    LeaveOutStayOnline(kept);
    SignIn(kept);
    NormalizeTo(target);
    const std::string once = DataJson();
    ASSERT_EQ(player.Data().NormalizationTime, GapStepsTime(target));

    SignIn(kept);
    for (int64_t at = kGapStepsKept + kGapStepsSecond; at <= target; at += kGapStepsSecond) {
      NormalizeTo(at);
    }
    EXPECT_EQ(test_support::FirstJsonDifference(once, DataJson()), std::nullopt);
  }

  // The new player's kept state, stepped out of its sector onto the map at the time it was kept.
  static local_server::PlayerState KeptOutsideTheSector() {
    local_server::PlayerState kept =
        local_server::NewPlayerState(kGapStepsAccount, kGapStepsSignIn);
    local_server::AdvanceTo(kept, kGapStepsAccount, kGapStepsKept);
    local_server::ApplyMapCommand(kept, kGapStepsAccount, "MapManager.MoveOutScene",
                                  local_server::RawJson{R"({"p":{"p":{"x":10,"y":10},"a":0}})"},
                                  kGapStepsKept);
    return kept;
  }

  // Sets out from the map's position towards `cell`; the journey's arrival time.
  static int64_t SetOutTowards(local_server::PlayerState& kept, const local_server::Cell& cell) {
    const std::string input =
        R"({"p":{"x":)" + std::to_string(cell.X) + R"(,"y":)" + std::to_string(cell.Y) + "}}";
    local_server::ApplyMapCommand(kept, kGapStepsAccount, "MapManager.MoveToScene",
                                  local_server::RawJson{input}, kGapStepsKept);
    return kept.Map.Moving ? kept.Map.Moving->ArriveTime : 0;
  }

  bool HoldsPveScene(int32_t sceneId) {
    const auto& scenes = player.Data().SceneData->PveScenes;
    if (!scenes) return false;
    for (const auto& scene : *scenes) {
      if (scene->Id == sceneId) return true;
    }
    return false;
  }

  test::KeptPlayerSignIn player;
};

TEST_F(OfflineGapStepsTest, OneCallAndStepsOfOneSecondEndInTheSameState) {
  local_server::PlayerState kept = local_server::NewPlayerState(kGapStepsAccount, kGapStepsSignIn);
  kept.Hero.BattleParameters.Health = 40;
  kept.Map.Energy = 5;
  kept.Hero.PaidRevivalsCount = 2;
  kept.Hero.PaidRevivalsRefreshTime = kGapStepsKept + 8 * kGapStepsMinute;
  local_server::ApplyEffect(kept.Effects, local_server::effect_types::kExperienceIncrease, 0.5,
                            12 * kGapStepsMinute, kGapStepsKept);
  local_server::ApplyEffect(kept.Effects, local_server::effect_types::kHealthRegen, 30,
                            60 * kGapStepsSecond, kGapStepsKept + 5 * kGapStepsMinute + 300);
  local_server::ApplyEffect(kept.Effects, local_server::effect_types::kHealthRegen, 12,
                            45 * kGapStepsSecond, kGapStepsKept + 6 * kGapStepsMinute);
  // The horse's charge runs out inside the gap, and a second horse's at the same moment.
  local_server::TransportsSection& transports = kept.Transports;
  transports.Transports.front().ActivityInfo->UntilTime = kGapStepsKept + 15 * kGapStepsMinute;
  local_server::Transport second = transports.Transports.front();
  second.Id = transports.NextTransportId++;
  const int32_t horseStorageType = transports.Inventory.Find(second.StorageId)->TypeId;
  second.StorageId = transports.Inventory.NewStorage(horseStorageType).Id;
  second.EnergyInfo->Energy = 10;
  transports.Transports.push_back(second);
  const int64_t target = kGapStepsKept + 20 * kGapStepsMinute;
  LeaveOutStayOnline(kept);

  SignIn(kept);
  NormalizeTo(target);
  const std::string once = DataJson();
  ASSERT_EQ(player.Data().NormalizationTime, GapStepsTime(target));

  SignIn(kept);
  for (int64_t at = kGapStepsKept + kGapStepsSecond; at <= target; at += kGapStepsSecond) {
    NormalizeTo(at);
  }
  EXPECT_EQ(test_support::FirstJsonDifference(once, DataJson()), std::nullopt);

  // The gap did what it is for: both horses are spent and the revivals reset.
  const UserGameData& data = player.Data();
  ASSERT_EQ(data.TransportData->Transports->size(), 2u);
  for (const auto& transport : *data.TransportData->Transports) EXPECT_FALSE(transport->IsActive());
  EXPECT_EQ(data.HeroData->PaidRevivalsCount, 0);
}

TEST_F(OfflineGapStepsTest, AJourneyArrivingInsideTheGapEndsTheSameInOneCallAndInSteps) {
  local_server::PlayerState kept = KeptOutsideTheSector();
  // The forest location four cells east of the sector, on the horse.
  const std::optional<local_server::Cell> forest = kept.Map.PositionOf(3);
  ASSERT_TRUE(forest);
  const int64_t arrival = SetOutTowards(kept, *forest);
  ASSERT_GT(arrival, kGapStepsKept);
  ASSERT_TRUE(kept.Map.Moving);

  ExpectOneCallAgreesWithSteps(kept, kGapStepsKept + 10 * kGapStepsMinute);

  const UserMapData& map = *player.Data().MapData;
  EXPECT_FALSE(map.MovingState);
  ASSERT_TRUE(map.OutSceneState);
  EXPECT_EQ(map.OutSceneState->SceneId, 3);
}

TEST_F(OfflineGapStepsTest, AnEventDestinationExpiringBeforeTheArrivalEndsTheSameInBoth) {
  local_server::PlayerState kept = KeptOutsideTheSector();
  // Leaving the sector gave the player an event location; its end comes before the arrival.
  ASSERT_FALSE(kept.Scenes.PveScenes.empty());
  local_server::Scene& event = kept.Scenes.PveScenes.back();
  ASSERT_EQ(event.TypeId, 901);
  const int32_t eventId = event.Id;
  const std::optional<local_server::Cell> cell = kept.Map.PositionOf(eventId);
  ASSERT_TRUE(cell);
  const int64_t arrival = SetOutTowards(kept, *cell);
  ASSERT_TRUE(kept.Map.Moving);
  ASSERT_GT(arrival, kGapStepsKept + 600);
  local_server::Scene* destination = kept.Scenes.FindScene(eventId);
  ASSERT_NE(destination, nullptr);
  destination->ActiveUntil = kGapStepsKept + 600;

  ExpectOneCallAgreesWithSteps(kept, kGapStepsKept + 10 * kGapStepsMinute);

  // The journey stopped where the location ended, and the location is gone.
  const UserMapData& map = *player.Data().MapData;
  EXPECT_FALSE(map.MovingState);
  EXPECT_FALSE(HoldsPveScene(eventId));
}

}  // namespace
}  // namespace game
