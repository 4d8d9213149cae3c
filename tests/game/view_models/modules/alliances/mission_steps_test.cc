/*
 * Checks how an alliance mission's reward steps are shown, both by the panel of extra steps and by
 * a single progress row. For the panel, Mission puts the same mission into the player's and the
 * alliance's data, and Fill then hands the panel a read guard and the mission id. The points that
 * count are the player's own record plus those of the other members. One panel, or one row, is
 * filled several times within a test, so some expectations concern values kept from the fill
 * before, and the order of the fills matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/alliances/mission_additional_steps_view_model.h"
#include "game/view_models/modules/alliances/mission_progress_item_view_model.h"
#include "game/view_models/modules/alliances/mission_step_type.h"
#include "logging/log.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Type 1: ordinary steps at 100 (two planks) and 200 (a gold good), extra steps at 300, 400 and
// 500 (chests 601, 602, 603); type 2: one extra step and no ordinary one; type 3: a first step
// below zero points. Chest 601 holds five planks and chest 604; chest 602 seven gold. Good 20 is an
// inventory item (type 3), good 21 a resources good.
constexpr const char* kStepsStatics =
    R"({"ld":{"am":{"i":[)"
    R"({"c":1,"i":1,"e":{},"r":{"i":[{"p":100,"c":2,"b":20},{"p":200,"c":1,"b":21},)"
    R"({"p":300,"c":1,"r":601,"e":true},{"p":400,"c":1,"r":602,"e":true},)"
    R"({"p":500,"c":1,"r":603,"e":true}]}},)"
    R"({"c":1,"i":2,"e":{},"r":{"i":[{"p":100,"c":1,"r":601,"e":true}]}},)"
    R"({"c":1,"i":3,"e":{},"r":{"i":[{"p":-5,"c":1,"r":601,"e":true},)"
    R"({"p":10,"c":1,"r":602,"e":true}]}}]}},)"
    R"("d":{"i":[{"i":20,"n":{"c":"planks"},"v":{"i":3}},{"i":21,"n":{"c":"gold"},"d":{"c":"shiny"},"r":{"r":{}}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}}]},)"
    R"("ru":{"i":[{"i":601,"n":{"c":"heroic chest"},"r":[{"c":[{"i":20,"c":5},{"i":21,"e":604,"c":1}]}]},)"
    R"({"i":602,"n":{"c":"epic chest"},"r":[{"c":[{"i":21,"c":7}]}]},{"i":603,"r":[]},)"
    R"({"i":604,"r":[]}]}})";

// The one other member with points; the id has to differ from the player's, as both are keys of
// the same map.
constexpr int64_t kStepsMate = 40;

class MissionStepsTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kStepsStatics));
    // Made once per test and reused by each Fill, which lets a test see what the panel keeps
    // between fills.
    panel = std::make_shared<MissionAdditionalStepsViewModel>();
  }

  // The player's mission 5 of `type` with its own `own` points and the mate's `mate`.
  void Mission(int32_t type, int32_t own, int32_t mate) {
    // Both sides hold the mission under id 5 and the same type. A second call in a test signs in
    // anew and replaces the earlier points.
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    data->AllianceData->RankId = AllianceMemberRankId::Member;
    data->AllianceData->Missions = UserAllianceMissionsData::New();
    auto record = std::make_shared<UserAllianceMission>();
    record->TypeId = type;
    record->Id = 5;
    record->Points = own;
    data->AllianceData->Missions->All->push_back(record);
    SignIn(data);
    auto oak = std::make_shared<AllianceGameData>();
    oak->Missions = std::make_shared<AllianceMissionsData>();
    auto mission = std::make_shared<AllianceMission>();
    mission->TypeId = type;
    mission->Id = 5;
    // With `own` 50 and `mate` 200 the alliance stands at 250. The 1 stored for the player below
    // is left out of that sum, being superseded by the 50 in their own record.
    mission->PointsByMember.Set(kStepsMate, mate);
    mission->PointsByMember.Set(test::kPlayerWorldUserId, 1);  // the player's own record counts
    oak->Missions->All = std::vector<std::shared_ptr<AllianceMission>>{mission};
    Edit([&](CompositeModel& model) {
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
    Frame();
  }

  // The default is the id that Mission stores; a different one stands for a mission the alliance
  // does not hold.
  void Fill(int32_t missionId = 5) {
    // The guard is a named local so that it outlives the call to Set, which reads the model
    // through it.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    panel->Set(guard, missionId);
  }

  // Packs the cells into one list of numbers: a chest gives its icon id negated, another reward
  // its count. Chest 604 followed by five planks reads as -604, 5.
  static std::vector<int32_t> Goods(const core::Collection<RewardSimpleItemViewModel>& cells) {
    std::vector<int32_t> goods;
    for (const auto& cell : cells) {
      goods.push_back(cell->IsRewardChest.Value() ? -cell->RewardChestIconId.Value()
                                                  : cell->Count.Value());
    }
    return goods;
  }

  std::shared_ptr<MissionAdditionalStepsViewModel> panel;
};

TEST_F(MissionStepsTest, TheExtraStepsFollowTheAlliancesPoints) {
  // 250: the last ordinary step reached, the first extra one next.
  Mission(1, 50, 200);
  Fill();
  EXPECT_EQ(panel->CompletedStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Common));
  // Two planks from the step at 100 and one gold from the step at 200: for ordinary steps the
  // rewards add up.
  EXPECT_THAT(Goods(panel->CompletedRewards), ElementsAre(2, 1)) << "every ordinary reward";
  EXPECT_EQ(panel->CompletedPoints.Value(), 200);
  EXPECT_EQ(panel->CurrentPoints.Value(), 300);
  EXPECT_EQ(panel->NextStepStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Heroic));
  EXPECT_TRUE(panel->HasTeaser.Value());
  EXPECT_EQ(panel->StepTeaserStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Epic));
  // Measured between the reached step and the next one: (250 - 200) / (300 - 200) is 50 percent.
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 50);
  // These are the contents of chest 601. The static data lists the planks before chest 604; the
  // panel turns that round.
  EXPECT_THAT(Goods(panel->CurrentRewards), ElementsAre(-604, 5)) << "chests first";
  EXPECT_FALSE(panel->AllRewardsReached.Value());

  // 420: the epic step reached, the legendary one next and no teaser.
  Mission(1, 20, 400);
  Fill();
  EXPECT_EQ(panel->CompletedStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Epic));
  // Unlike the ordinary steps, a reached extra step shows its own chest alone, here seven gold,
  // without the rewards before it.
  EXPECT_THAT(Goods(panel->CompletedRewards), ElementsAre(7)) << "the epic chest's contents";
  EXPECT_EQ(panel->NextStepStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Legendary));
  EXPECT_FALSE(panel->HasTeaser.Value());
  // No step follows the one at 500, so there is nothing to tease, and the type stays as the
  // previous fill left it.
  EXPECT_EQ(panel->StepTeaserStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Epic))
      << "kept";
  // (420 - 400) / (500 - 400) gives 20 percent.
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 20);

  // 600: everything reached; the next step's members keep their values.
  Mission(1, 100, 500);
  Fill();
  EXPECT_TRUE(panel->AllRewardsReached.Value());
  EXPECT_EQ(panel->CompletedStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Legendary));
  // 500 and the 20 percent below are left over from the fill at 420 points, as no next step exists
  // to replace them.
  EXPECT_EQ(panel->CurrentPoints.Value(), 500);
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 20);
}

TEST_F(MissionStepsTest, DataThePanelCannotUseShowsWhatItCanAndNeverThrows) {
  // No step reached (a type without ordinary steps): 0 points reached, nothing completed.
  Mission(2, 10, 40);
  Fill();
  EXPECT_EQ(panel->CompletedStepTypeId.Value(), static_cast<int32_t>(MissionStepType::Common));
  EXPECT_EQ(panel->CompletedRewards.Count(), 0);
  EXPECT_EQ(panel->CompletedPoints.Value(), 0);
  // With nothing reached the span starts at 0: 50 of 100 points is 50 percent.
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 50);

  // A next step whose span from the reached points is not above 0: the progress is full.
  Mission(3, -10, 0);
  Fill();
  EXPECT_EQ(panel->CurrentPoints.Value(), -5);
  // The total is -10 and the first step lies at -5, so nothing is reached. The span from 0 to -5
  // is negative, and full progress is shown instead of a division by it.
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 100);

  // A mission the alliance does not hold.
  EXPECT_NO_THROW(Fill(9));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "No extra steps of alliance mission 9"));
}

TEST_F(MissionStepsTest, AProgressRowShowsItsRewardByKind) {
  auto row = std::make_shared<MissionProgressItemViewModel>();
  EXPECT_DOUBLE_EQ(row->MaxProgress.Value(), 100);
  AllianceMissionReward::Item planks;
  planks.Points = 100;
  planks.Count = 2;
  planks.BankItemTypeId = static_cast<BankItemTypeId>(20);
  // 150 points are past the 100 this step needs, so it arrives with full progress and shows as
  // completed.
  row->Set({.Reward = planks, .TotalPoints = 150, .Level = 1, .Progress = 100});
  EXPECT_EQ(row->IconIndex->TypeId.Value(), 3) << "the good's inventory item";
  EXPECT_EQ(row->BankItemTypeId.Value(), 20);
  EXPECT_FALSE(row->IsRewardChest.Value());
  EXPECT_TRUE(row->Completed.Value());
  EXPECT_EQ(row->Level.Value(), 1);
  EXPECT_EQ(row->Count.Value(), 2);

  AllianceMissionReward::Item gold;
  gold.Points = 200;
  gold.Count = 1;
  gold.BankItemTypeId = static_cast<BankItemTypeId>(21);
  // Same row, next reward. Halfway from 100 to 200 points is the 50 passed in, so the step is not
  // completed. The icon's type falls from 3 back to 0.
  row->Set({.Reward = gold, .TotalPoints = 150, .Level = 2, .Progress = 50});
  EXPECT_EQ(row->IconIndex->TypeId.Value(), 0) << "a resources good has no item icon";
  EXPECT_EQ(row->Tooltip.Value().Header, "[gold]");
  EXPECT_FALSE(row->Completed.Value());
  EXPECT_DOUBLE_EQ(row->CurrentProgress.Value(), 50);

  AllianceMissionReward::Item chest;
  chest.Points = 300;
  chest.Count = 1;
  chest.RewardChestTypeId = static_cast<RewardChestTypeId>(601);
  chest.IsExtra = true;
  // The row goes from a good to a chest: BankItemTypeId drops from 21 to 0, while the icon cell is
  // left alone and still holds the 0 of the gold reward.
  row->Set({.Reward = chest, .TotalPoints = 150, .Level = 3, .Progress = 0});
  EXPECT_TRUE(row->IsRewardChest.Value());
  EXPECT_EQ(row->BankItemTypeId.Value(), 0);
  EXPECT_EQ(row->RewardChestTypeId.Value(), 601);
  EXPECT_EQ(row->IconIndex->TypeId.Value(), 0) << "the icon cell keeps its value";
  EXPECT_EQ(row->Tooltip.Value().Header, "[heroic chest]");
}

}  // namespace
}  // namespace game
