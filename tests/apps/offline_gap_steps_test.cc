// The client's normalizer brings a signed-in player's data over an offline gap to the same state
// in one call as in steps of one second: effects that tick and expire, the energy refilling, the
// horse's charge running out, the paid revivals' reset and the sector's timed states.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/transport_rules.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/json_agreement.h"
#include "support/normalizer_services.h"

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

class GapStepsModel final : public test::FakeGameplayModel {
 public:
  SpUserWrapper& User() override { return *player; }
  const ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<SpUserWrapper> player;
};

class OfflineGapStepsTest : public ::testing::Test, protected test::NormalizerServices {
 protected:
  OfflineGapStepsTest() {
    staticData->Set(std::make_shared<StaticData>(
        *json::FromJsonStr<StaticData>(local_server::StaticDataText())));
    auto normalization = std::make_shared<NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes =
        static_cast<double>(local_server::kActiveWindowMs) / 60000.0;
    settings->Put(normalization);
  }
  ~OfflineGapStepsTest() override {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    settings->Uninitialize().Wait();
  }

  // The player's model signed in over `kept`.
  void SignIn(const local_server::PlayerState& kept) {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    const std::string reply = R"({"i":3,"u":{"i":)" + std::to_string(kGapStepsAccount) +
                              R"(,"g":)" + json::ToJsonStr(kept) + "}}";
    std::optional<SignInResult> result = json::FromJsonStr<SignInResult>(reply);
    ASSERT_TRUE(result);
    model.player = SpUserWrapper::Create(model, *result, {});
  }

  void NormalizeTo(int64_t ms) {
    time->Set(GapStepsTime(ms));
    normalizer->Normalize(model, GapStepsTime(ms), /*lite=*/false);
  }

  std::string DataJson() { return json::ToJsonStr(*model.player->Data()); }

  // Signs in over `kept` twice, normalizing to `target` in one call and then in steps of one
  // second from `kGapStepsKept`: the two states must agree member for member.
  void ExpectOneCallAgreesWithSteps(const local_server::PlayerState& kept, int64_t target) {
    SignIn(kept);
    NormalizeTo(target);
    const std::string once = DataJson();
    ASSERT_EQ(model.player->Data()->NormalizationTime, GapStepsTime(target));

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
    const auto& scenes = model.player->Data()->SceneData->PveScenes;
    if (!scenes) return false;
    for (const auto& scene : *scenes) {
      if (scene->Id == sceneId) return true;
    }
    return false;
  }

  GapStepsModel model;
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

  SignIn(kept);
  NormalizeTo(target);
  const std::string once = DataJson();
  ASSERT_EQ(model.player->Data()->NormalizationTime, GapStepsTime(target));

  SignIn(kept);
  for (int64_t at = kGapStepsKept + kGapStepsSecond; at <= target; at += kGapStepsSecond) {
    NormalizeTo(at);
  }
  EXPECT_EQ(test_support::FirstJsonDifference(once, DataJson()), std::nullopt);

  // The gap did what it is for: both horses are spent and the revivals reset.
  const UserGameData& data = *model.player->Data();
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

  const UserMapData& map = *model.player->Data()->MapData;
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
  const UserMapData& map = *model.player->Data()->MapData;
  EXPECT_FALSE(map.MovingState);
  EXPECT_FALSE(HoldsPveScene(eventId));
}

}  // namespace
}  // namespace game
