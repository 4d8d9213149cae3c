/*
 * Tests the loaders that request rating tops and turn the stored results into row records, along
 * with a few rating helpers. Loading and reading are tested apart: Load() tests answer recorded
 * fake commands by hand and count callbacks, while row tests write a top into the model with
 * Store() or Edit() and read it back through Items(). The fixture provides prize chests, a
 * signed-in player and a current cluster. Frame() has to run between issuing or answering a
 * command and checking the outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/ratings/rating_extensions.h"
#include "game/view_models/modules/ratings/rating_loader_top.h"
#include "game/view_models/modules/ratings/rating_loader_top_juniors.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

// Saves repeating the family wrappers: a test names the bare input and output, and the fake gets
// the GameCmdFamily envelope around both.
template <class TIn, class TOut>
using RatingNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                                 FamilyCmdOutput<GameCmdFamily, TOut>>;
using TopNetwork = RatingNetwork<GetRatingTopIn, GetRatingTopOut>;
using JuniorsNetwork = RatingNetwork<GetRatingTopJuniorsIn, GetRatingTopJuniorsOut>;
using UserRatingsNetwork = RatingNetwork<int64_t, std::optional<UserRatingsOutput>>;

constexpr int64_t kRatingsPlayer = 7;  // the signed-in player of the fixture
constexpr int32_t kWoodChest = 501;
constexpr int32_t kItemlessChest = 502;
// Listed among the prizes but given no chest type, so its lookup must fail without breaking the
// row.
constexpr int32_t kUnknownChest = 599;

// Position counts from 0, so position 0 becomes place number 1 in a row. A nullopt stands for an
// entry without a position.
RatingItem TopRatingRow(int64_t entity, int64_t points, std::optional<int32_t> position) {
  RatingItem item;
  item.EntityId = entity;
  item.Points = points;
  item.Position = position;
  return item;
}

RatingTop Top(std::vector<RatingItem> items) {
  RatingTop top;
  top.Items = std::move(items);
  return top;
}

// Builds a chest with one package. Without a first item the package still has an items list, but
// an empty one, which is the case a prize lookup has to survive.
std::shared_ptr<RewardChestType> Chest(int32_t id, std::optional<RewardChestItemInfo> first) {
  auto chest = std::make_shared<RewardChestType>();
  chest->Id = static_cast<RewardChestTypeId>(id);
  auto package = std::make_shared<RewardChestPackageInfo>();
  package->Items.emplace();
  if (first) package->Items->push_back(std::make_shared<RewardChestItemInfo>(*first));
  chest->Packages.emplace().push_back(package);
  return chest;
}

class RatingLoadersTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Each recorder returns null for an order that is not its own type, so the order falls through
    // to the next list. Nothing is answered here; the test does that later.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto network = test::RecordGameCmd(order, tops)) return network;
      if (auto network = test::RecordGameCmd(order, juniors)) return network;
      return test::RecordGameCmd(order, userRatings);
    };
    auto data = std::make_shared<StaticData>();
    data->Ratings.emplace();
    // Chest ids in place order: place 1 gets 501, place 2 the chest without items, place 3 the
    // unknown id. Place 4 lies past the end of the list.
    data->Ratings->Rewards.Set(RatingType::UserWood, {kWoodChest, kItemlessChest, kUnknownChest});
    data->UserRewardChests.emplace();
    data->UserRewardChests->Types.emplace();
    data->UserRewardChests->Types->push_back(
        Chest(kWoodChest, RewardChestItemInfo{static_cast<BankItemTypeId>(40), std::nullopt, 3}));
    data->UserRewardChests->Types->push_back(Chest(kItemlessChest, std::nullopt));
    // Comes after the rewards and chest types are filled in and before the data is published, so
    // the caches cover both.
    data->BuildCaches();
    statics->Set(data);
    SignIn();
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      // The current cluster, the key of the block and the Id inside it must agree on 1 for the
      // current cluster to be found.
      state.CurrentClusterId = 1;
      GameCluster cluster;
      cluster.Id = 1;
      cluster.SegmentAddresses = {"seg0.test"};
      state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
    });
    Frame();
  }

  void Store(RatingPeriod period, RatingType type, RatingTop top) {
    Edit([&](CompositeModel& model) { model.Rating().Update(period, type, std::move(top)); });
  }

  // Reads the rows under a read guard. now defaults to kStart, the point from which the age of a
  // record is measured.
  std::vector<RatingItemSettableData> Items(const IRatingLoader& loader, int32_t count,
                                            base::DateTime now = kStart) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return loader.GetRatingsItems(guard, *statics, now, count);
  }

  // Declared before its slot because members are initialized in declaration order and the slot
  // takes this pointer. The same holds for factory and factorySlot.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  core::test::ScopedService<INetworkCmdFactory> factorySlot{factory};
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{
      ServerSettingsService::Create()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  // The recorded commands stand in the order they were issued, so with two loads index 0 belongs
  // to the first and index 1 to the second.
  std::vector<std::shared_ptr<TopNetwork>> tops;
  std::vector<std::shared_ptr<JuniorsNetwork>> juniors;
  std::vector<std::shared_ptr<UserRatingsNetwork>> userRatings;
};

TEST_F(RatingLoadersTest,
       ATopLoadAsksForTheFirstPlacesAndThePlayersRatingsAndReportsOnceBothSucceed) {
  RatingLoaderTop loader(RatingType::UserStone, RatingPeriod::ThisWeek);
  int32_t loaded = 0;
  loader.Load(kRatingsPlayer, [&loaded] { ++loaded; });
  Frame();
  ASSERT_EQ(tops.size(), 1u);
  ASSERT_EQ(userRatings.size(), 1u);
  const GetRatingTopIn& sent = tops[0]->input->Value;
  EXPECT_EQ(sent.Type, RatingType::UserStone);
  EXPECT_EQ(sent.Period, RatingPeriod::ThisWeek);
  // The top request does not name the player; that id travels in the separate user ratings command
  // checked below.
  EXPECT_EQ(sent.EntityId, 0);
  EXPECT_EQ(sent.Points, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(sent.Move, 0);
  EXPECT_EQ(sent.Count, RatingLoaderTop::LoadItemsCount);
  EXPECT_EQ(userRatings[0]->input->Value, kRatingsPlayer);

  // One answer is not enough: the callback waits until both commands have succeeded, so the
  // counter stays at 0 until the ratings arrive as well.
  test::AnswerGameCmd(*tops[0], GetRatingTopOut{});
  Frame();
  EXPECT_EQ(loaded, 0) << "the player's ratings are still on their way";
  test::AnswerGameCmd(*userRatings[0], std::optional<UserRatingsOutput>(UserRatingsOutput{}));
  Frame();
  EXPECT_EQ(loaded, 1);
}

TEST_F(RatingLoadersTest, AFailedCommandOrAnEarlierLoadReportsNothing) {
  RatingLoaderTop loader(RatingType::UserWood, RatingPeriod::LastWeek);
  int32_t first = 0;
  int32_t second = 0;
  loader.Load(kRatingsPlayer, [&first] { ++first; });
  Frame();
  loader.Load(kRatingsPlayer, [&second] { ++second; });
  Frame();
  ASSERT_EQ(tops.size(), 2u);
  ASSERT_EQ(userRatings.size(), 2u);

  // The second load's top fails; the first load's answers arrive after the second started.
  tops[1]->Error(std::make_exception_ptr(core::LogicException(5, "refused")));
  tops[1]->Finished();
  // The other half of the second load succeeds, so the failed top alone is what holds back its
  // report.
  test::AnswerGameCmd(*userRatings[1], std::optional<UserRatingsOutput>(UserRatingsOutput{}));
  // Both commands of the first load succeed, so it would have reported had the second load not
  // replaced it.
  test::AnswerGameCmd(*tops[0], GetRatingTopOut{});
  test::AnswerGameCmd(*userRatings[0], std::optional<UserRatingsOutput>(UserRatingsOutput{}));
  Frame();
  EXPECT_EQ(first, 0) << "a replaced load's completions run nothing";
  EXPECT_EQ(second, 0) << "a failed command runs nothing";
}

TEST_F(RatingLoadersTest, TopRowsAreNumberedInPlaceOrderWithPrizesAndThePlayersOwnRowLast) {
  // A slice whose rows come out of place order.
  RatingTop slice = Top({TopRatingRow(21, 50, 1), TopRatingRow(20, 90, 0), TopRatingRow(23, 5, 3),
                         TopRatingRow(22, 20, 2)});
  // Entry i holds the index of the row with position i: entry 0 is 1, where user 20 stands, and
  // entry 2 is 3, where user 22 stands. Reading the slice in this order gives 20, 21, 22, 23.
  slice.ItemPositions = std::vector<int32_t>{1, 0, 3, 2};
  Store(RatingPeriod::ThisWeek, RatingType::UserWood, slice);
  Edit([](CompositeModel& model) {
    UserRatingsOutput output;
    output.WoodRating.ThisWeekPoints = 4;
    // A stored place already counts from 1, so 12 appears unchanged as the row number, while the
    // zero-based positions of the slice are raised by one.
    output.WoodRating.ThisWeekPlace = 12;
    model.Rating().Update(kRatingsPlayer, output);
  });

  RatingLoaderTop loader(RatingType::UserWood, RatingPeriod::ThisWeek);
  const auto rows = Items(loader, 40);
  // Four ranked rows plus the player's own, which is appended because the player, user 7, is not
  // in the slice.
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<int64_t> users{20, 21, 22, 23, kRatingsPlayer};
  for (size_t i = 0; i < users.size(); ++i) EXPECT_EQ(rows[i].UserId, users[i]) << i;
  EXPECT_EQ(rows[0].Number, 1);
  EXPECT_EQ(rows[3].Number, 4);
  EXPECT_EQ(rows[0].PointCount, 90);
  // The prize is the first item of chest 501: item 40, three pieces. The bank item id carries over
  // as the inventory item id with the same number.
  EXPECT_EQ(rows[0].Prize, static_cast<InventoryItemTypeId>(40));
  EXPECT_EQ(rows[0].PrizeCount, 3);
  EXPECT_EQ(rows[1].Prize, InventoryItemTypeId::Empty) << "a chest without items gives no prize";
  EXPECT_EQ(rows[2].Prize, InventoryItemTypeId::Empty) << "an unknown chest gives no prize";
  EXPECT_EQ(rows[3].Prize, InventoryItemTypeId::Empty) << "past the prize list";
  EXPECT_EQ(rows[4].Number, 12);
  EXPECT_EQ(rows[4].PointCount, 4);
  EXPECT_EQ(rows[4].Prize, InventoryItemTypeId::Empty);
  for (const auto& row : rows) {
    EXPECT_FALSE(row.IsNewbie);
    EXPECT_EQ(row.RatingType, RatingType::UserWood);
  }

  // The count limits the ranked rows alone; the player's own row comes on top of it, so asking for
  // 3 returns 4.
  const auto three = Items(loader, 3);
  ASSERT_EQ(three.size(), 4u) << "three ranked rows and the player's own";
  EXPECT_EQ(three[3].UserId, kRatingsPlayer);
}

TEST_F(RatingLoadersTest, ThePlayersOwnRowFollowsTheStoredTop) {
  RatingLoaderTop loader(RatingType::UserStone, RatingPeriod::ThisWeek);
  EXPECT_TRUE(Items(loader, 30).empty()) << "no stored top";
  Store(RatingPeriod::ThisWeek, RatingType::UserStone, Top({}));
  // An empty top gives no rows at all, not even the player's own.
  EXPECT_TRUE(Items(loader, 30).empty()) << "a top without items";

  Store(RatingPeriod::ThisWeek, RatingType::UserStone, Top({TopRatingRow(20, 9, 0)}));
  auto rows = Items(loader, 30);
  ASSERT_EQ(rows.size(), 2u);
  // Without held ratings the place is unknown, and the largest int32 puts the player behind all
  // real places. A row view model shows that number as ">1000".
  EXPECT_EQ(rows[1].Number, std::numeric_limits<int32_t>::max()) << "no user ratings held";
  EXPECT_EQ(rows[1].PointCount, 0);

  // The own row is left out as soon as the player stands anywhere in the stored top. With a count
  // of 1 the player at position 1 is cut off, and no extra row replaces it.
  Store(RatingPeriod::ThisWeek, RatingType::UserStone,
        Top({TopRatingRow(20, 9, 0), TopRatingRow(kRatingsPlayer, 3, 1)}));
  rows = Items(loader, 1);
  ASSERT_EQ(rows.size(), 1u) << "the player is in the stored top, beyond the rows asked for";
  EXPECT_EQ(rows[0].UserId, 20);
}

TEST_F(RatingLoadersTest, OnlyTheFirstPlaceCarriesARecordSetWithinSevenDays) {
  struct Case {
    int64_t holder;
    double daysAgo;
    bool isNew;
  };
  // Exactly 7 days is still new and 8 is not. The third record is a day old but belongs to user
  // 21, who is second, so neither row is marked.
  for (const Case& c : {Case{20, 7, true}, Case{20, 8, false}, Case{21, 1, false}}) {
    Edit([&c](CompositeModel& model) {
      RatingsRecords records;
      RecordInfo record;
      record.UserId = c.holder;
      // The age is turned into ticks and taken off kStart, the same moment Items() passes as now.
      record.Date =
          kStart - base::TimeSpan(static_cast<int64_t>(c.daysAgo * base::TimeSpan::TicksPerDay));
      records.RecordsByType.emplace()
          .Set(static_cast<int32_t>(RatingType::UserWood), {})
          .Set(1, record);
      model.Rating().UpdateRecords(records);
    });
    Store(RatingPeriod::LastWeek, RatingType::UserWood,
          Top({TopRatingRow(20, 9, 0), TopRatingRow(21, 8, 1)}));
    const auto rows = Items(RatingLoaderTop(RatingType::UserWood, RatingPeriod::LastWeek), 30);
    // At least two, because the player's own row follows the two ranked ones.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].IsNewRecord, c.isNew) << c.holder << " " << c.daysAgo;
    EXPECT_FALSE(rows[1].IsNewRecord);
  }
}

TEST_F(RatingLoadersTest, FirstPlacesInARowCountConsecutiveFirstPlacesAtMostSevenDaysApart) {
  const base::DateTime day0(2026, 3, 1);
  auto day = [&day0](int32_t n) { return day0 + base::TimeSpan(n * base::TimeSpan::TicksPerDay); };
  struct Case {
    std::vector<RatingPlace> places;
    int32_t expected;
  };
  // The latest entry has to be a first place, so 1, 1, 2 gives 0. A gap of 8 days also gives 0,
  // not 1. Places 1, 2, 1, 1 on days 0, 7, 14 and 21 give 2: the second place ends the first run,
  // and days 14 and 21 form a new one.
  const std::vector<Case> cases{
      {{}, 0},
      {{{day(0), 1}}, 1},
      {{{day(0), 2}}, 0},
      {{{day(0), 1}, {day(7), 1}}, 2},
      {{{day(0), 1}, {day(8), 1}}, 0},
      {{{day(0), 1}, {day(7), 1}, {day(14), 1}}, 3},
      {{{day(0), 1}, {day(7), 1}, {day(14), 2}}, 0},
      {{{day(0), 1}, {day(7), 2}, {day(14), 1}, {day(21), 1}}, 2},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    UserNote note;
    note.RatingPlaces.Set(static_cast<int64_t>(RatingType::UserFood), cases[i].places);
    EXPECT_EQ(RatingLoaderTop::FirstPlacesInRow(&note, RatingType::UserFood), cases[i].expected)
        << "case " << i;
    // The places are stored under UserFood, so another type finds nothing and must give 0 whatever
    // the case holds.
    EXPECT_EQ(RatingLoaderTop::FirstPlacesInRow(&note, RatingType::UserWood), 0) << "case " << i;
  }
  // A missing note counts as no streak, so a caller can pass the result of a failed lookup.
  EXPECT_EQ(RatingLoaderTop::FirstPlacesInRow(nullptr, RatingType::UserFood), 0);
}

TEST_F(RatingLoadersTest, TheWinnerCarriesItsStreakFromItsNote) {
  Edit([](CompositeModel& model) {
    auto note = std::make_shared<UserNote>();
    note->Id = 20;
    // The two wins are exactly seven days apart, the widest gap that keeps a streak, so the
    // winner's row must carry 2.
    note->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserWood),
                           {{base::DateTime(2025, 12, 18), 1}, {base::DateTime(2025, 12, 25), 1}});
    model.UserNotes().Update(note);
  });
  Store(RatingPeriod::LastWeek, RatingType::UserWood, Top({TopRatingRow(20, 9, 0)}));
  const auto rows = Items(RatingLoaderTop(RatingType::UserWood, RatingPeriod::LastWeek), 30);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].TakePlaceCount, 2);
}

TEST_F(RatingLoadersTest, JuniorRowsTakeWholeListsUntilTheCountCutsTheLastOne) {
  // The lists hold 2, 0, 3 and 1 rows. A count of 4 takes both wood rows, nothing from stone and
  // two of the three food rows, so user 34 is cut and distance is not reached.
  Edit([](CompositeModel& model) {
    RatingWrapperReadonly::JuniorsByType juniorTops;
    juniorTops.Set(RatingType::UserWood, {TopRatingRow(30, 5, 0), TopRatingRow(31, 4, 1)});
    juniorTops.Set(RatingType::UserStone, {});
    juniorTops.Set(RatingType::UserFood,
                   {TopRatingRow(32, 3, 0), TopRatingRow(33, 2, 1), TopRatingRow(34, 1, 2)});
    juniorTops.Set(RatingType::UserDistance, {TopRatingRow(35, 1, 0)});
    model.Rating().UpdateJuniors(RatingPeriod::LastWeek, juniorTops);
  });
  RatingLoaderTopJuniors loader(RatingPeriod::LastWeek);
  // The lists were stored for last week, so a loader for the other period finds nothing.
  EXPECT_TRUE(Items(RatingLoaderTopJuniors(RatingPeriod::ThisWeek), 10).empty());

  const auto rows = Items(loader, 4);
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<int64_t> users{30, 31, 32, 33};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].UserId, users[i]) << i;
    // Junior rows drop their positions and all carry number 0. Together with the junior flag, that
    // is the combination for which a row view model picks the junior title.
    EXPECT_EQ(rows[i].Number, 0);
    EXPECT_TRUE(rows[i].IsNewbie);
    EXPECT_EQ(rows[i].Prize, InventoryItemTypeId::Empty);
  }
  EXPECT_EQ(rows[0].RatingType, RatingType::UserWood);
  // The empty stone list adds no row, so food follows directly after wood.
  EXPECT_EQ(rows[2].RatingType, RatingType::UserFood);
  // With room to spare all lists are taken: 2 + 0 + 3 + 1 = 6.
  EXPECT_EQ(Items(loader, 10).size(), 6u);
}

TEST_F(RatingLoadersTest, AJuniorsLoadReportsOnlyItsLatestSuccess) {
  RatingLoaderTopJuniors loader(RatingPeriod::ThisWeek);
  int32_t first = 0;
  int32_t second = 0;
  loader.Load(kRatingsPlayer, [&first] { ++first; });
  // Started before any frame has run. The first command still goes out, so two are recorded, but
  // its callback no longer counts.
  loader.Load(kRatingsPlayer, [&second] { ++second; });
  Frame();
  ASSERT_EQ(juniors.size(), 2u);
  EXPECT_EQ(juniors[0]->input->Value.Period, RatingPeriod::ThisWeek);
  // The replaced load is answered first and successfully, so its silence comes from the
  // replacement and not from a failure.
  test::AnswerGameCmd(*juniors[0], GetRatingTopJuniorsOut{});
  test::AnswerGameCmd(*juniors[1], GetRatingTopJuniorsOut{});
  Frame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(RatingExtensionsTest, WinnersAndTheRatingOfAnActivity) {
  EXPECT_EQ(RatingExtensions::GetRatingTypes().size(), 7u);
  EXPECT_EQ(RatingExtensions::GetRatingTypes().front(), RatingType::UserWood);
  EXPECT_EQ(RatingExtensions::GetRatingTypes().back(), RatingType::UserKillingUndead);
  // Winners are the first three. A user rating counts places from 1, so 3 wins and 4 does not; a
  // top row counts positions from 0, so there the limit falls between 2 and 3.
  EXPECT_TRUE(RatingExtensions::IsWinnerOnPlace(UserRatingEntity{0, 3}));
  EXPECT_TRUE(RatingExtensions::IsWinnerOnPlace(UserRatingEntity{0, 0})) << "a place of 0";
  EXPECT_FALSE(RatingExtensions::IsWinnerOnPlace(UserRatingEntity{0, 4}));
  EXPECT_TRUE(RatingExtensions::IsWinnerOnPlace(TopRatingRow(1, 1, 2)));
  EXPECT_FALSE(RatingExtensions::IsWinnerOnPlace(TopRatingRow(1, 1, 3)));
  // No position means no win, unlike the place of 0 above.
  EXPECT_FALSE(RatingExtensions::IsWinnerOnPlace(TopRatingRow(1, 1, std::nullopt)));

  UserRatings ratings;
  ratings.FoodRating.Place = 5;
  EXPECT_EQ(RatingExtensions::GetRating(&ratings, RatingType::UserFood)->Place, 5);
  // Missing ratings give a null pointer, whereas a type outside the known activities throws, so
  // callers must check the result for null.
  EXPECT_EQ(RatingExtensions::GetRating(nullptr, RatingType::UserFood), nullptr);
  EXPECT_THROW(RatingExtensions::GetRating(&ratings, static_cast<RatingType>(8)),
               base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace game
