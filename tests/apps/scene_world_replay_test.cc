// The client's normalizer and the local server's own advance bring one kept world forward over
// the same gap: both sides hold the same scenes after it. The two rule sets are written apart, so
// a timed change that one side makes and the other does not shows here.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/inventory_records.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace apps {
namespace {

constexpr int64_t kReplaySignIn = 1'800'000'000'000;  // on the 100 ms grid
constexpr int64_t kReplayAccount = 42;

base::DateTime ReplayTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

// The gameplay model whose User is the player's model under test.
class ReplayModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

class SceneWorldReplayTest : public ::testing::Test {
 protected:
  SceneWorldReplayTest() {
    time->Set(ReplayTime(kReplaySignIn));
    // The game settings the local server hands out with the sign-in.
    auto normalization = std::make_shared<game::NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes = 60;
    settings->Put(normalization);
    auto scene = std::make_shared<game::SceneSettings>();
    scene->FacadePartsExperienceGainFixed = false;
    scene->TreasureOpeningFixEnabled = true;
    settings->Put(scene);
    staticData->Set(game::test::ServedStaticData());
  }
  ~SceneWorldReplayTest() override {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    settings->Uninitialize().Wait();
  }

  // The client signs in with the kept data as it is now.
  void SignIn() {
    const std::string reply = R"({"i":0,"t":)" + std::to_string(kReplaySignIn) + R"(,"u":{"i":)" +
                              std::to_string(kReplayAccount) + R"(,"g":)" + json::ToJsonStr(kept) +
                              "}}";
    std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
    EXPECT_TRUE(result);
    model.player = game::SpUserWrapper::Create(model, *result, {});
  }
  local_server::SceneObject& KeptObject(int32_t id) { return *kept.Scenes.Sector.Find(id); }

  // Both sides brought forward to `ms`; the scene sections each side then writes.
  void BothTo(int64_t ms) {
    time->Set(ReplayTime(ms));
    normalizer->Normalize(model, ReplayTime(ms), /*lite=*/false);
    local_server::AdvanceTo(kept, kReplayAccount, ms);
  }
  std::string ClientScenes() { return json::ToJsonStr(*model.player->Data()->SceneData); }
  std::string ServerScenes() { return json::ToJsonStr(kept.Scenes); }
  // The client's own items read as the local server's records, so both are written alike.
  std::string ClientItems() {
    const std::optional<local_server::InventorySection> read =
        json::FromJsonStr<local_server::InventorySection>(
            json::ToJsonStr(*model.player->Data()->InventoryData));
    return read ? json::ToJsonStr(*read) : "unreadable";
  }
  std::string ServerItems() { return json::ToJsonStr(kept.Inventory); }

  local_server::PlayerState kept = local_server::NewPlayerState(kReplayAccount, kReplaySignIn);
  std::shared_ptr<core::test::RecordingEventQueue<game::IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<game::IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> queue{events};
  std::shared_ptr<game::test::FakeAutoRefresh> autoRefresh =
      std::make_shared<game::test::FakeAutoRefresh>();
  std::shared_ptr<game::ServerSettingsService> settings = game::ServerSettingsService::Create();
  std::shared_ptr<game::StaticDataService> staticData = std::make_shared<game::StaticDataService>();
  std::shared_ptr<game::test::FakeTimeService> time =
      std::make_shared<game::test::FakeTimeService>();
  std::shared_ptr<game::UserNormalizationTarget> target =
      std::make_shared<game::UserNormalizationTarget>(settings, staticData, /*maxIterations=*/3);
  std::shared_ptr<game::Normalizer> normalizer = std::make_shared<game::Normalizer>(time, target);
  core::test::ScopedService<game::IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<game::ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<game::IStaticDataService> staticDataSlot{staticData};
  core::test::ScopedService<game::ICorrectableTimeService> timeSlot{time};
  core::test::ScopedService<game::ITimeService> plainTimeSlot{time};
  core::test::ScopedService<game::INormalizer> normalizerSlot{normalizer};
  core::test::ScopedService<game::ILocalNotificationService> localNotifications{
      std::make_shared<game::test::RecordingLocalNotificationService>()};
  core::test::ScopedService<game::IBattleLogService> battleLog{
      std::make_shared<game::BattleLogService>()};
  game::test::PlayerModuleServices moduleServices;
  ReplayModel model;
};

TEST_F(SceneWorldReplayTest, TheHourAwayAndTheRestOfTheGapComeOutAlikeOnBothSides) {
  SignIn();
  ASSERT_EQ(ClientScenes(), ServerScenes());  // as kept
  BothTo(kReplaySignIn);
  EXPECT_EQ(ClientScenes(), ServerScenes());
  EXPECT_NE(ServerScenes().find(R"("i":26,"t":200007)"), std::string::npos);

  // Later, past the deer's calming and the campfire's upgrade.
  BothTo(kReplaySignIn + 31 * 60 * 1000);
  EXPECT_EQ(ClientScenes(), ServerScenes());
  EXPECT_NE(ServerScenes().find(R"("i":27,"t":50031)"), std::string::npos);
}

TEST_F(SceneWorldReplayTest, TimedStatesStartedInTheGapEndAlikeOnBothSides) {
  using local_server::ObjectState;
  const int64_t from = kept.NormalizationTime;
  // The trap's hit kills the hog, which leaves its corpse; the player opens the treasure, then
  // sleeps; the tree gives its last chops.
  local_server::SceneObject& hog = KeptObject(12);
  hog.State = local_server::StatePart{};
  ObjectState hit;
  hit.AttackHit = local_server::AttackHitPart{12, 1, 25, false, false, std::nullopt};
  local_server::SceneObject& trap = KeptObject(17);
  trap.State.Current = hit;
  trap.State.Next = local_server::NextObjectState{};
  trap.State.Next->State.AttackEnd = local_server::AttackEndPart{25, false, false};
  trap.State.Next->FromTime = from + 200;
  ObjectState opening;
  opening.Opening = local_server::OpeningPart{14};
  local_server::SceneObject& player = KeptObject(1);
  player.State.Current = opening;
  player.State.Next = local_server::NextObjectState{ObjectState::MakeNothing(), from + 5000};
  SignIn();
  ASSERT_EQ(ClientScenes(), ServerScenes());
  BothTo(from + 10 * 1000);
  EXPECT_EQ(ClientScenes(), ServerScenes());
  EXPECT_TRUE(KeptObject(14).Treasure->IsOpened);
  EXPECT_FALSE(kept.Scenes.Sector.Find(12));
  EXPECT_EQ(KeptObject(26).TypeId, 25002);  // the hog's corpse
  BothTo(kReplaySignIn);
  EXPECT_EQ(ClientScenes(), ServerScenes());
}

TEST_F(SceneWorldReplayTest, ThePlayersMiningAndSleepEndAlikeOnBothSides) {
  using local_server::ObjectState;
  const int64_t from = kept.NormalizationTime;
  // The last five chops of the tree, then the tree drops; the sleep ends after the deposit left,
  // so the bed's last use is that earlier time on both sides.
  ObjectState mining;
  mining.Mining = local_server::MiningPart{9, 1, 1, 5};
  KeptObject(1).State.Current = mining;
  KeptObject(1).State.Next = local_server::NextObjectState{ObjectState::MakeNothing(), from + 2000};
  SignIn();
  const auto keptLogs = [this] {
    return local_server::UnitsIn(local_server::PocketsWithBackpack(kept),
                                 local_server::slot_types::kRegular, 3);
  };
  const int32_t logsBefore = keptLogs();
  BothTo(from + 60 * 1000);
  EXPECT_EQ(ClientScenes(), ServerScenes());
  EXPECT_FALSE(kept.Scenes.Sector.Find(9));
  // The felled tree's logs reached the pockets alike on both sides.
  EXPECT_EQ(keptLogs(), logsBefore + 5);
  EXPECT_EQ(ClientItems(), ServerItems());

  ObjectState sleeping;
  sleeping.Using = local_server::UsingPart{15};
  model.player->Dispose();
  KeptObject(1).State.Current = sleeping;
  KeptObject(1).State.Next =
      local_server::NextObjectState{ObjectState::MakeNothing(), from + 10 * 60 * 1000};
  SignIn();
  BothTo(from + 11 * 60 * 1000);
  EXPECT_EQ(ClientScenes(), ServerScenes());
  EXPECT_EQ(kept.Scenes.BedLastUseTime, from + 5 * 60 * 1000);
}

}  // namespace
}  // namespace apps
