#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/modules/factions/faction_achievement_view_model.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using ClaimServer =
    test::SceneCmdServer<ClaimFactionAchievementRewardIn, ClaimFactionAchievementRewardOut>;

// The Defenders' achievement 1001 collects notes over three levels (5, 10, 20); 1002 uses medals
// and 1003 kills enemies, one level each.
constexpr const char* kRowStatics =
    R"({"fc":{"a":[{"i":1,"r":[{"p":10,"f":101}]}],"c":{"a":[)"
    R"({"i":1001,"f":1,"l":[{"c":{"i":900,"c":5}},{"c":{"i":900,"c":10}},{"c":{"i":900,"c":20}}]},)"
    R"({"i":1002,"f":1,"l":[{"g":{"t":901,"c":1}}]},)"
    R"({"i":1003,"f":1,"l":[{"k":{"c":1}}]}]}}})";

class FactionRowsTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ReadStaticData(kRowStatics));
  }

  // The player's Defenders with the achievements as JSON.
  void SignInWith(const std::string& achievements) {
    auto data = test::NewPlayerWorldData();
    data->Factions = std::make_shared<UserFactionsData>(*json::FromJsonStr<UserFactionsData>(
        R"({"a":[{"t":1,"i":101,"a":[)" + achievements + "]}]}"));
    SignIn(data);
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 1;
      GameCluster cluster;
      cluster.Id = 1;
      cluster.SegmentAddresses = {"seg0.test"};
      state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
    });
    Frame();
  }

  std::shared_ptr<FactionAchievementViewModel> Row(FactionAchievementTypeId type) {
    auto row = std::make_shared<FactionAchievementViewModel>();
    Edit([&](CompositeModel& model) { row->Set(model, {FactionType::Defenders, type}); });
    return row;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  Slot<INetworkCmdFactory> _factorySlot{factory};
  Slot<ServerSettingsService> _serverSettingsSlot{ServerSettingsService::Create()};
  Slot<IStaticDataService> _staticSlot{statics};
  Slot<core::ILogicCmdErrorService> _errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(FactionRowsTest, AnAchievementRowShowsItsKindLevelAndClaimMark) {
  localization->texts[FactionAchievementViewModel::LevelKey] = "{0} of {1}";
  SignInWith(R"({"t":1001,"l":2,"m":1,"c":{"c":12}},{"t":1002,"l":1,"m":1,"g":{"c":1}},)"
             R"({"t":1003,"l":0,"m":0,"k":{"c":0}})");
  auto notes = Row(FactionAchievementTypeId::CollectNotesD);
  EXPECT_EQ(notes->IconTypeId.Value(), "CollectNotes");
  EXPECT_EQ(notes->Level.Value(), "2 of 3");
  EXPECT_TRUE(notes->CanClaimNewLevel.Value()) << "one reached level is unclaimed";
  EXPECT_EQ(notes->Name.Value(),
            "[l10n:factions-form/faction-info/achievement-item/name?id=collectnotesd#label]");
  EXPECT_EQ(notes->Tooltip.Value().FactionAchievementTypeId,
            FactionAchievementTypeId::CollectNotesD);

  auto medals = Row(FactionAchievementTypeId::GetGoldMedalsD);
  EXPECT_EQ(medals->IconTypeId.Value(), "GetGoldMedals");
  EXPECT_FALSE(medals->CanClaimNewLevel.Value()) << "every level claimed";
  EXPECT_EQ(Row(FactionAchievementTypeId::KillEnemyD)->IconTypeId.Value(), "KillEnemy");

  ClaimServer server(*factory);
  medals->ClaimReward();
  Frame();
  EXPECT_FALSE(server.Sent()) << "nothing to claim";
}

TEST_F(FactionRowsTest, AClaimRunsOnceAtATime) {
  SignInWith(R"({"t":1001,"l":2,"m":1,"c":{"c":12}})");
  auto row = Row(FactionAchievementTypeId::CollectNotesD);
  ClaimServer server(*factory);
  row->ClaimReward();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Factions.ClaimAchievementReward");
  auto first = server.network;
  row->ClaimReward();
  Frame();
  EXPECT_EQ(server.network, first) << "a second tap while the claim runs sends nothing";
  server.Reject();
  Frame();
  row->ClaimReward();
  Frame();
  EXPECT_NE(server.network, first) << "a finished claim lets the next tap through";
  server.Reject();
  Frame();
}

TEST_F(FactionRowsTest, AnAchievementThePlayerLacksFillsNothingAndClaimsNothing) {
  SignInWith(R"({"t":1002,"l":1,"m":0,"g":{"c":1}})");
  auto row = Row(FactionAchievementTypeId::CollectNotesD);
  EXPECT_EQ(row->Name.Value(), std::nullopt);
  ClaimServer server(*factory);
  row->ClaimReward();
  Frame();
  EXPECT_FALSE(server.Sent());
}

}  // namespace
}  // namespace game
