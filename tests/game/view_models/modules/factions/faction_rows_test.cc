/*
 * Checks the achievement rows and the rank reward steps of the faction page against a signed-in
 * player and a small JSON set of static data. A test signs the player in, builds a row or a step
 * through the composite model, then reads its bound values or taps its claim. Claims go out
 * through the command factory to a fake server, which is created before the tap and then replies
 * or rejects. The tests run a frame after a tap and after an answer before they look at the
 * outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/modules/factions/faction_achievement_view_model.h"
#include "game/view_models/modules/factions/faction_rank_reward_item_view_model.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/log_capture.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ClaimServer =
    test::SceneCmdServer<ClaimFactionAchievementRewardIn, ClaimFactionAchievementRewardOut>;

// The Defenders' achievement 1001 collects notes over three levels (5, 10, 20); 1002 uses medals
// and 1003 kills enemies, one level each.
// The Defenders' steps: 10 (Defender1, goods 60), 20 (two stars, goods 30 first) and 30 (opens
// Defender2 with chest 12).
constexpr const char* kRowStatics =
    R"({"d":{"i":[{"i":30,"n":{"c":"good30"},"v":{"i":900}},{"i":60,"n":{"c":"coins"},)"
    R"("r":{"r":{"g":1}}}]},"i":{"i":[{"i":900,"n":{"c":"axe"}}]},"ru":{"i":[{"i":12,"n":{"c":"c12"}}]},)"
    R"("fc":{"a":[{"i":1,"r":[{"p":10,"f":101,"s":1,"i":[{"c":5,"b":60}]},)"
    R"({"p":20,"f":101,"s":2,"i":[{"c":2,"b":30},{"c":1,"b":60}]},{"p":30,"f":102,"s":1,"i":[{"c":1,"r":12}]}]}],"c":{"a":[)"
    R"({"i":1001,"f":1,"l":[{"c":{"i":900,"c":5}},{"c":{"i":900,"c":10}},{"c":{"i":900,"c":20}}]},)"
    R"({"i":1002,"f":1,"l":[{"g":{"t":901,"c":1}}]},)"
    R"({"i":1003,"f":1,"l":[{"k":{"c":1}}]}]}}})";

// Sign-in has to come before Row or Step, since both fill their view models from the signed-in
// player's model as well as from the static data.
class FactionRowsTest : public test::SocialScreensFixture {
 protected:
  // The static data is replaced after the base set-up and before a test signs a player in, so the
  // achievements and steps that the player refers to can be found in it.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kRowStatics));
  }

  // The player's Defenders with the achievements as JSON.
  void SignInWith(const std::string& achievements, int32_t reputation = 0, int32_t claimed = 0) {
    // The numbers go into the single Defenders entry, reputation as "r" and claimed as "c", beside
    // title 101 and two stars. An empty achievements string still gives valid JSON with an empty
    // list, which the step tests rely on.
    auto data = test::NewPlayerWorldData();
    data->Factions = std::make_shared<UserFactionsData>(*json::FromJsonStr<UserFactionsData>(
        R"({"a":[{"t":1,"i":101,"s":2,"r":)" + std::to_string(reputation) + R"(,"c":)" +
        std::to_string(claimed) + R"(,"a":[)" + achievements + "]}]}"));
    SignIn(data);
    ConnectCluster();
    Frame();
  }

  // Set runs inside Edit because it needs the composite model. For an achievement the player lacks
  // it leaves the values unset, so the caller gets a row that is empty but not null.
  std::shared_ptr<FactionAchievementViewModel> Row(FactionAchievementTypeId type) {
    auto row = std::make_shared<FactionAchievementViewModel>();
    Edit([&](CompositeModel& model) { row->Set(model, {FactionType::Defenders, type}); });
    return row;
  }

  // The Defenders' step of `points` as the faction page hands it over.
  std::shared_ptr<FactionRankRewardItemViewModel> Step(int32_t points, double progress,
                                                       bool newTitle = false) {
    // The points must be 10, 20 or 30, the steps in the static data. With another number no step
    // matches and data.Reward keeps its default, without a failure here.
    FactionRankRewardItemData data;
    const auto& steps = statics->Data()->Factions->Required(FactionType::Defenders).Rewards;
    for (const auto& step : steps) {
      if (step->Points == points) data.Reward = *step;
    }
    // Progress runs from 0 to 100 and comes from the test, not from the player's reputation, so a
    // test can put a step just below its goal without a new sign-in.
    data.Progress = progress;
    data.Stars = data.Reward.Stars;
    data.IsNewTitle = newTitle;
    data.FactionType = static_cast<int32_t>(FactionType::Defenders);
    // The steps lie 10 apart, so this is the total of the step before: 10 for step 20, and 0 for
    // step 10.
    data.PointsForStep = points - 10;
    auto row = std::make_shared<FactionRankRewardItemViewModel>();
    Edit([&](CompositeModel& model) { row->Set(model, data); });
    return row;
  }
};

// The mark depends on reached levels beyond the claimed ones: 1001 has level 2 with 1 claimed, so
// one is open, while 1002 has level 1 with 1 claimed, so none is. The icon name drops the final D
// of the achievement type, whereas the name's key keeps the whole type in lower case.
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

  // The medals row has no unclaimed level, so its tap must stop in the view model before a command
  // is sent.
  ClaimServer server(*factory);
  medals->ClaimReward();
  Frame();
  EXPECT_FALSE(server.Sent()) << "nothing to claim";
}

// The guard against double taps has to end with the command, even a failed one. A guard that was
// released only on success would leave the row dead after the first rejection.
TEST_F(FactionRowsTest, AClaimRunsOnceAtATime) {
  SignInWith(R"({"t":1001,"l":2,"m":1,"c":{"c":12}})");
  auto row = Row(FactionAchievementTypeId::CollectNotesD);
  ClaimServer server(*factory);
  row->ClaimReward();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Factions.ClaimAchievementReward");
  // The network object serves as the command's identity: the same object after another tap means
  // that no second command was made.
  auto first = server.network;
  row->ClaimReward();
  Frame();
  EXPECT_EQ(server.network, first) << "a second tap while the claim runs sends nothing";
  server.Reject();
  Frame();
  row->ClaimReward();
  Frame();
  EXPECT_NE(server.network, first) << "a finished claim lets the next tap through";
  // The second claim is answered too, so no command is still running when the test ends.
  server.Reject();
  Frame();
}

// The player has the medals achievement only, while the row asks for the notes. Set then leaves
// even the name without a value, and a tap on such a row must do nothing.
TEST_F(FactionRowsTest, AnAchievementThePlayerLacksFillsNothingAndClaimsNothing) {
  SignInWith(R"({"t":1002,"l":1,"m":0,"g":{"c":1}})");
  auto row = Row(FactionAchievementTypeId::CollectNotesD);
  EXPECT_EQ(row->Name.Value(), std::nullopt);
  ClaimServer server(*factory);
  row->ClaimReward();
  Frame();
  EXPECT_FALSE(server.Sent());
}

using StepServer =
    test::SceneCmdServer<ClaimFactionProgressRewardIn, ClaimFactionProgressRewardOut>;

// The claimed reputation is checked before the progress. With 10 claimed, step 10 is Claimed at
// progress 100 and at 0 alike; step 20 lies above it, so 100 gives CanClaim and 99.5 still gives
// InProgress, with no rounding up.
TEST_F(FactionRowsTest, AStepsStatusFollowsTheClaimedReputationThenItsProgress) {
  localization->texts["good30"] = "Good";
  SignInWith("", 25, 10);
  struct Case {
    int32_t points;
    double progress;
    RewardStatus status;
  };
  for (const Case& c :
       {Case{10, 100, RewardStatus::Claimed}, Case{10, 0, RewardStatus::Claimed},
        Case{20, 100, RewardStatus::CanClaim}, Case{20, 99.5, RewardStatus::InProgress}}) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(Step(c.points, c.progress)->Status.Value(), static_cast<int32_t>(c.status));
  }
  // A step with several goods shows its first one: step 20 gives two of good 30 and one of good
  // 60, so the row has good 30, count 2 and the icon of inventory item 900. Points is the 10 that
  // Step passed as PointsForStep, not the step's own 20.
  auto goods = Step(20, 50);
  EXPECT_FALSE(goods->IsRewardChest.Value());
  EXPECT_EQ(goods->BankItemTypeId.Value(), 30);
  EXPECT_EQ(goods->IconIndex->Value(), 900);
  EXPECT_EQ(goods->Count.Value(), 2);
  EXPECT_EQ(goods->Stars.Value(), 2);
  EXPECT_EQ(goods->Points.Value(), 10);
  EXPECT_EQ(goods->MaxProgress.Value(), 100);
  EXPECT_EQ(goods->Tooltip.Value().InventoryItemTypeId, 900);
  EXPECT_EQ(goods->RankName.Value(), "[l10n:factions/factions-achievement?id=defender1#label]");

  // The reward of step 30 is a chest, so the chest fields are filled and the good's id is 0.
  auto title = Step(30, 0, true);
  EXPECT_TRUE(title->IsRewardChest.Value());
  EXPECT_EQ(title->RewardChestTypeId.Value(), 12);
  EXPECT_EQ(title->BankItemTypeId.Value(), 0);
  EXPECT_EQ(title->RewardChestTooltip.Value().RewardChestTypeId, RewardChestTypeId(12));
}

TEST_F(FactionRowsTest, AClaimOpensOnePopupWithThePrizesMergedAndMarksTheStepClaimed) {
  SignInWith("", 25, 10);
  StepServer server(*factory);
  Step(10, 100)->ClaimRankReward();
  Frame();
  EXPECT_FALSE(server.Sent()) << "a claimed step sends nothing";

  auto step = Step(20, 100);
  step->Enable();
  step->ClaimRankReward();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Factions.ClaimProgressReward");
  auto first = server.network;
  step->ClaimRankReward();
  Frame();
  EXPECT_EQ(server.network, first) << "a second tap while the claim runs sends nothing";

  ClaimFactionProgressRewardOut out;
  out.Items.emplace();
  // The same good comes twice on purpose: with 2 and 3 the popup must hold 5, while overwriting
  // would leave 3 and taking just the first item would leave 2.
  for (auto [good, count] : {std::pair{BankItemTypeId(60), 2}, std::pair{BankItemTypeId(60), 3}}) {
    auto item = std::make_shared<ClaimFactionProgressRewardItem>();
    item->Prize = std::make_shared<Prize>();
    item->Prize->Items.emplace();
    item->Prize->Items->Set(good, count);
    out.Items->push_back(item);
  }
  server.Reply(out);
  Frame();
  auto popup = TopPopup<RewardPopupNavigation>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TitleKey, FactionRankRewardItemViewModel::PopupTitleKey);
  ASSERT_TRUE(popup->OpenedChestPrize && popup->OpenedChestPrize->Items);
  int32_t coins = 0;
  popup->OpenedChestPrize->Items->TryGetValue(BankItemTypeId(60), coins);
  EXPECT_EQ(coins, 5) << "both items' prizes in one popup";
  EXPECT_EQ(step->Status.Value(), static_cast<int32_t>(RewardStatus::Claimed));
}

// A reply without items still counts as a successful claim. The step becomes Claimed and the popup
// opens with an empty prize, not a null one, so code that reads the popup's items needs no special
// case.
TEST_F(FactionRowsTest, AClaimAnsweredWithoutItemsStillOpensItsPopupAndSaysWhatWasMissing) {
  SignInWith("", 25, 10);
  StepServer server(*factory);
  auto step = Step(20, 100);
  step->Enable();
  step->ClaimRankReward();
  Frame();
  ASSERT_TRUE(server.Sent());
  // Capturing starts after the claim was sent, so the count covers just what the reply logs.
  const test_support::LogCapture logs;
  server.Reply(ClaimFactionProgressRewardOut{});
  Frame();
  auto popup = TopPopup<RewardPopupNavigation>();
  ASSERT_NE(popup, nullptr) << "the server gave the step: the player is told";
  ASSERT_TRUE(popup->OpenedChestPrize && popup->OpenedChestPrize->Items);
  EXPECT_EQ(popup->OpenedChestPrize->Items->Count(), 0);
  EXPECT_EQ(logs.CountStartingWith("The step's claim was answered without its items"), 1U);
  EXPECT_EQ(step->Status.Value(), static_cast<int32_t>(RewardStatus::Claimed));
}

}  // namespace
}  // namespace game
