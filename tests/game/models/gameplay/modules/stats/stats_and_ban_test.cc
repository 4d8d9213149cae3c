/*
 * Checks two wrappers over one player's game data: counters kept per map key, and the ban record.
 * The tests change the data either through a wrapper or by applying a second UserGameData with
 * Update, then compare the wrapper, the raw record and the recorded events. Either record may be
 * absent: the counters throw when added to without one, while setting a ban status creates it. A
 * full update keeps the existing record objects in both cases, but only the ban side raises an
 * event.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ElementsAre compares these texts exactly, so they must match the recorder's spelling, argument
// type included.
constexpr const char* kStatsChanged = "StatsWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kBanChanged = "SpBanWrapper.OnChanged(IGameplayModelReadonly)";

class StatsAndBanTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  StatsAndBanTest() { model.player = user; }
  // The derived destructor runs before the bases are destroyed, so the bed's user and model still
  // exist here.
  ~StatsAndBanTest() override { user->Dispose(); }

  StatsWrapper& Stats() { return *user->Stats(); }
  SpBanWrapper& Ban() { return *user->Ban(); }
};

TEST_F(StatsAndBanTest, TrackAddsToTheSelectedMapAndRaisesTheEventEachTime) {
  data->StatsData = std::make_shared<UserStatsData>();
  // The pointer to member picks the map, 5 is the key and 1 the amount added, so two calls leave 2
  // under key 5 of that map alone.
  Stats().Track(&StatsWrapper::SceneMovements, 5, 1);
  Stats().Track(&StatsWrapper::SceneMovements, 5, 1);
  Stats().Track(&StatsWrapper::Deaths, 3, 1);
  EXPECT_EQ(data->StatsData->SceneMovements[5], 2);
  EXPECT_EQ(data->StatsData->Deaths[3], 1);
  EXPECT_FALSE(data->StatsData->Deaths.ContainsKey(5));
  EXPECT_THAT(events->Recorded(), ElementsAre(kStatsChanged, kStatsChanged, kStatsChanged));
}

TEST_F(StatsAndBanTest, VisitedScenesNeedsAMoveCountAboveZero) {
  EXPECT_FALSE(Stats().VisitedScenes()) << "no record";
  EXPECT_THROW(Stats().Track(&StatsWrapper::Deaths, 1, 1), base::InvalidOperationException);
  // Keys 5 and 7 are present with a count of 0, which shows that the count decides and not the
  // key's presence. Adding 1 to key 7 is then enough.
  data->StatsData =
      std::make_shared<UserStatsData>(*json::FromJsonStr<UserStatsData>(R"({"m":{"5":0,"7":0}})"));
  EXPECT_FALSE(Stats().VisitedScenes()) << "only zero counts";
  Stats().Track(&StatsWrapper::SceneMovements, 7, 1);
  EXPECT_TRUE(Stats().VisitedScenes());
}

TEST_F(StatsAndBanTest, VisitedScenesWhereAsksTheStaticRowsOfTheTypesMovedIntoAtLeastOnce) {
  // Row 600 is the only one the predicate below accepts; 700 has a row that it refuses, and 900
  // has none.
  const char* const kRows = R"({"client_localization":{},"s":{"s":[],"v":[],"b":[],)"
                            R"("t":[{"i":600,"lt":"tower"},{"i":700,"lt":"user-sector"}]}})";
  struct Case {
    const char* name;
    const char* moves;  // none: no statistics record
    const char* statics;
    bool visited;
  };
  const Case cases[] = {
      {"a moved-into type whose row holds", R"({"m":{"700":1,"600":1}})", kRows, true},
      {"the matching type has a zero count", R"({"m":{"600":0,"700":2}})", kRows, false},
      {"a moved-into type without a row", R"({"m":{"900":3}})", kRows, false},
      {"no scene section", R"({"m":{"600":1}})", R"({"client_localization":{}})", false},
      {"no statistics record", nullptr, kRows, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto statics = std::make_shared<StaticDataService>();
    statics->Set(test::ReadStaticData(c.statics));
    core::test::ScopedService<IStaticDataService> slot{statics};
    data->StatsData =
        c.moves ? std::make_shared<UserStatsData>(*json::FromJsonStr<UserStatsData>(c.moves))
                : nullptr;
    // Made after this case's statics and record are in place, so nothing carries over from the
    // case before.
    auto visitor = std::make_shared<test::ModulesUser>(model, data);
    EXPECT_EQ(visitor->Stats()->VisitedScenes(
                  [](const SceneType& type) { return type.TipsPoolId == "tower"; }),
              c.visited);
    visitor->Dispose();
  }
}

TEST_F(StatsAndBanTest, StatisticsKeepJsonOrderAndHashTheMapsWithoutGenderChanges) {
  // Key 9 stands before key 2 to show that entries are written in the order read, not sorted.
  auto stats = json::FromJsonStr<UserStatsData>(R"({"t":{"9":1,"2":4},"m":{"700":3},"g":2})");
  EXPECT_EQ(json::ToJsonStr(*stats), R"({"t":{"9":1,"2":4},"m":{"700":3},"g":2})");
  // Each map entry folds hash(key) * 397 ^ hash(value) in; GenderChanges is left out.
  const uint32_t deaths = ((0u * 397u) ^ ((9u * 397u) ^ 1u)) * 397u ^ ((2u * 397u) ^ 4u);
  // The second map continues from the first map's result instead of starting at 0, so the order of
  // maps and entries matters. Entry 9:1 gives 9 * 397 ^ 1 = 3572. Unsigned arithmetic wraps on
  // overflow, and the cast then gives the signed hash.
  const uint32_t all = deaths * 397u ^ ((700u * 397u) ^ 3u);
  EXPECT_EQ(stats->CalcHash(), static_cast<int32_t>(all));
  const int32_t before = stats->CalcHash();
  stats->GenderChanges = 5;
  EXPECT_EQ(stats->CalcHash(), before);
}

TEST_F(StatsAndBanTest, AFullStatisticsUpdateTakesEverythingAndRaisesNothing) {
  data->StatsData = std::make_shared<UserStatsData>();
  data->StatsData->Deaths.Add(1, 1);
  const auto held = data->StatsData;
  UserGameData other;
  other.StatsData = std::make_shared<UserStatsData>(
      *json::FromJsonStr<UserStatsData>(R"({"t":{"4":2},"m":{"5":1},"g":3})"));
  data->Update(*user, other);
  EXPECT_EQ(data->StatsData, held);
  // One entry remains: key 4 replaced key 1 instead of joining it.
  EXPECT_EQ(held->Deaths.Count(), 1);
  EXPECT_EQ(held->Deaths[4], 2);
  EXPECT_EQ(Stats().GenderChanges(), 3);
  EXPECT_THAT(events->Recorded(), IsEmpty());
}

TEST_F(StatsAndBanTest, APlayerWithoutABanRecordIsCleanAndSettingTheStatusCreatesOne) {
  EXPECT_EQ(Ban().Status(), UserBanStatus::Clean);
  EXPECT_EQ(Ban().Comment(), "");
  EXPECT_EQ(Ban().Ban(), nullptr);

  Ban().SetStatus(UserBanStatus::Recommended);
  ASSERT_NE(data->Ban, nullptr);
  EXPECT_EQ(data->Ban->Status, UserBanStatus::Recommended);
  EXPECT_FALSE(data->Ban->Comment);
  EXPECT_EQ(Ban().Comment(), "") << "no comment reads as the empty text";
  Ban().SetComment("spam");
  EXPECT_EQ(Ban().Comment(), "spam");
  // The record exists, so its own status comes back and not the second argument.
  EXPECT_EQ(Ban().Get(&UserBanData::Status, UserBanStatus::Approved), UserBanStatus::Recommended);
  // Two writes give two events; creating the record adds none.
  EXPECT_THAT(events->Recorded(), ElementsAre(kBanChanged, kBanChanged));
  const ISpBanWrapperReadonly& face = *static_cast<const SpUserWrapper&>(*user).Ban();
  EXPECT_EQ(face.Status(), UserBanStatus::Recommended);
}

TEST_F(StatsAndBanTest, AFullBanUpdateReplacesTheCommentAndRaisesTheEvent) {
  data->Ban = std::make_shared<UserBanData>();
  data->Ban->Comment = "old";
  const auto held = data->Ban;
  UserGameData other;
  other.Ban =
      std::make_shared<UserBanData>(*json::FromJsonStr<UserBanData>(R"({"s":2,"c":"moderated"})"));
  data->Update(*user, other);
  EXPECT_EQ(data->Ban, held);
  EXPECT_EQ(Ban().Status(), UserBanStatus::Approved);
  EXPECT_EQ(Ban().Comment(), "moderated");
  EXPECT_THAT(events->Recorded(), ElementsAre(kBanChanged));
  // The status is hashed first, then the comment; an unset comment goes in as 0.
  EXPECT_EQ(held->CalcHash(),
            static_cast<int32_t>(core::Hash::Of(2).With(std::string("moderated"))));
  held->Comment.reset();
  EXPECT_EQ(held->CalcHash(), static_cast<int32_t>(core::Hash::Of(2).With(0)));
}

}  // namespace
}  // namespace game
