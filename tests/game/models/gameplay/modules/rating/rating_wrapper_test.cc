// The ratings cache: slices merged into tops and numbered, junior tops, users' ratings per period,
// the record holders, and the static lookups.

#include "game/models/gameplay/modules/rating/rating_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// The position is left unset on purpose of the tests: Update is what numbers the rows. An object
// id is given only where a test follows its merging.
RatingItem RatedRow(int64_t entity, int64_t points, std::optional<int64_t> objId = std::nullopt) {
  RatingItem item;
  item.EntityId = entity;
  item.Points = points;
  item.ObjId = objId;
  return item;
}

// Without positions, the rows are to be numbered upwards from the start; with them, row by row
// from the list.
RatingTop Slice(std::vector<RatingItem> items, int32_t start,
                std::optional<std::vector<int32_t>> positions = std::nullopt) {
  RatingTop top;
  top.Items = std::move(items);
  top.StartPosition = start;
  top.ItemPositions = std::move(positions);
  return top;
}

// Each row as "entity:points@position".
std::vector<std::string> Rows(const RatingTop* top) {
  // A null top gives an empty list, so comparing with the expected rows fails cleanly and
  // dereferences nothing. A row that was never numbered shows "-" as its position.
  std::vector<std::string> rows;
  if (!top) return rows;
  for (const RatingItem& item : top->Items) {
    rows.push_back(std::to_string(item.EntityId) + ":" + std::to_string(item.Points) + "@" +
                   (item.Position ? std::to_string(*item.Position) : "-"));
  }
  return rows;
}

constexpr auto kThisWeek = RatingPeriod::ThisWeek;
constexpr auto kWoodRating = RatingType::UserWood;

// The event queue and the clock are put into their service slots before the model is built, since
// members are constructed in the order of declaration. Moving the model above them would build it
// without these fakes.
class RatingWrapperTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  core::test::ScopedService<ITimeService> timeSlot{time};
  test::FakeGameplayModel model;
  RatingWrapper& ratings = *model.rating;
};

// The first page numbers 7, 8 and 9 as 0, 1 and 2. The second starts at 1 and holds 9 and 10, so 9
// is updated where it stands, to position 1, and 10 is appended at 2. Entity 8 is on neither
// update and keeps its 1, so two rows can share a position.
TEST_F(RatingWrapperTest, ASecondPageAppendsItsNewRowsAndUpdatesTheRowsOnBoth) {
  ratings.Update(kThisWeek, kWoodRating,
                 Slice({RatedRow(7, 90, 1), RatedRow(8, 80), RatedRow(9, 70)}, 0));
  ratings.Update(kThisWeek, kWoodRating, Slice({RatedRow(9, 75, 4), RatedRow(10, 60)}, 1));

  EXPECT_EQ(Rows(ratings.GetRatingTop(kThisWeek, kWoodRating)),
            (std::vector<std::string>{"7:90@0", "8:80@1", "9:75@1", "10:60@2"}));
  // The merge takes over the whole row and not just its points: 9 had no object id on the first
  // page and gets 4 from the second.
  EXPECT_EQ(ratings.GetRatingItem(kThisWeek, kWoodRating, 9)->ObjId, 4);
  EXPECT_EQ(ratings.GetPoints(kThisWeek, kWoodRating, 7), 90);
  EXPECT_EQ(ratings.GetPosition(kThisWeek, kWoodRating, 10), 2);
  EXPECT_FALSE(ratings.GetPosition(kThisWeek, kWoodRating, 11).has_value());
  // Tops are kept by period and type together, so the same type in another period, or another type
  // in the same period, finds nothing.
  EXPECT_EQ(ratings.GetRatingTop(RatingPeriod::AllTime, kWoodRating), nullptr);
  EXPECT_EQ(ratings.GetRatingTop(kThisWeek, RatingType::UserStone), nullptr);

  ratings.Update(kThisWeek, kWoodRating, Slice({}, 5));  // an empty slice changes nothing
  EXPECT_EQ(Rows(ratings.GetRatingTop(kThisWeek, kWoodRating)).size(), 4u);
  EXPECT_TRUE(events->Recorded().empty()) << "the ratings raise no events of their own";
}

// Row i takes positions[i] when the list reaches that far and start + i otherwise. With start 10
// and the list {4}, the rows get 4, 11 and 12: the fallback counts from the start, not on from the
// 4. Equal positions, as for a tie, are kept as given.
TEST_F(RatingWrapperTest, RowsAreNumberedFromTheirPositionsElseFromTheStart) {
  struct Case {
    const char* name;
    std::optional<std::vector<int32_t>> positions;
    std::vector<std::string> rows;
  };
  for (const Case& c : {
           Case{"no positions", std::nullopt, {"1:3@10", "2:2@11", "3:1@12"}},
           Case{"positions", std::vector<int32_t>{4, 4, 9}, {"1:3@4", "2:2@4", "3:1@9"}},
           Case{"positions too short", std::vector<int32_t>{4}, {"1:3@4", "2:2@11", "3:1@12"}},
       }) {
    SCOPED_TRACE(c.name);
    // A wrapper of its own for each case, because Update merges: rows left from the case before
    // would otherwise stay in the top.
    RatingWrapper fresh(model);
    fresh.Update(kThisWeek, kWoodRating,
                 Slice({RatedRow(1, 3), RatedRow(2, 2), RatedRow(3, 1)}, 10, c.positions));
    EXPECT_EQ(Rows(fresh.GetRatingTop(kThisWeek, kWoodRating)), c.rows);
  }
}

// Two rules of replacement: a junior update discards the period's former map, while a records
// update takes effect only if it carries a map.
TEST_F(RatingWrapperTest, JuniorTopsAreReplacedWholeAndRecordHoldersOnlyByAMap) {
  RatingWrapper::JuniorsByType first;
  first.Set(kWoodRating, {RatedRow(1, 5)});
  first.Set(RatingType::UserStone, {RatedRow(2, 5)});
  ratings.UpdateJuniors(kThisWeek, first);
  RatingWrapper::JuniorsByType second;
  second.Set(kWoodRating, {RatedRow(3, 6)});
  // The second map has no UserStone entry, so that type disappears along with the old wood row.
  // Nothing is merged here, unlike in the ordinary tops.
  ratings.UpdateJuniors(kThisWeek, second);
  ASSERT_NE(ratings.GetTopJuniors(kThisWeek, kWoodRating), nullptr);
  EXPECT_EQ(ratings.GetTopJuniors(kThisWeek, kWoodRating)->front().EntityId, 3);
  EXPECT_EQ(ratings.GetTopJuniors(kThisWeek, RatingType::UserStone), nullptr);
  EXPECT_EQ(ratings.GetTopJuniors(RatingPeriod::LastWeek), nullptr);

  EXPECT_EQ(ratings.GetRecords(), nullptr);
  const auto held = json::FromJsonStr<RatingsRecords>(R"({"d":{"1":{"1":{"i":7,"n":2,"d":0}}}})");
  ratings.UpdateRecords(*held);
  // A default-constructed value has no map in it, so the records stored one line above must
  // survive it.
  ratings.UpdateRecords(RatingsRecords{});
  ASSERT_NE(ratings.GetRecords(), nullptr);
  // Compared as JSON text, which covers the nested maps without needing an equality operator on
  // them.
  EXPECT_EQ(json::ToJsonStr(*ratings.GetRecords()), json::ToJsonStr(*held));
}

// One answer holds the points and places of all three periods side by side, and the wrapper splits
// it into one UserRatings for each period.
TEST_F(RatingWrapperTest, AUsersRatingsAreStoredPerPeriodStampedWithNow) {
  const base::DateTime now(2026, 5, 1, 12, 0, 0);
  time->Set(now);
  // Each number is different, so a mix-up of periods, or of points and place, shows at once. For
  // wood, 3 and 4 become the all-time points and place, 5 and 6 this week's, 1 and 2 last week's;
  // the undead rating has the same layout times ten.
  const auto output = json::FromJsonStr<UserRatingsOutput>(
      R"({"a":{"o":1,"a":2,"n":3,"e":4,"p":5,"l":6},"f":{"o":10,"a":20,"n":30,"e":40,"p":50,"l":60}})");
  ratings.Update(42, *output);

  struct Case {
    RatingPeriod period;
    int64_t woodPoints;
    int32_t woodPlace;
    int64_t undeadPoints;
  };
  for (const Case& c :
       {Case{RatingPeriod::AllTime, 3, 4, 30}, Case{RatingPeriod::ThisWeek, 5, 6, 50},
        Case{RatingPeriod::LastWeek, 1, 2, 10}}) {
    SCOPED_TRACE(ToString(c.period));
    const UserRatings* held = ratings.GetUserRating(42, c.period);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->WoodRating.Points, c.woodPoints);
    EXPECT_EQ(held->WoodRating.Place, c.woodPlace);
    EXPECT_EQ(held->UserKillingUndeadRating.Points, c.undeadPoints);
    EXPECT_EQ(held->LastUpdateTime, now);
  }
  EXPECT_EQ(ratings.GetUserRating(43, RatingPeriod::AllTime), nullptr);
  // A period outside the enum is refused with an exception instead of falling back to one of the
  // known periods.
  EXPECT_THROW(UserRatings::Of(*output, static_cast<RatingPeriod>(7), now),
               base::ArgumentException);
}

// Scene objects and inventory items are looked up by different id types, and a lookup that finds
// no row answers null, whereas RewardsOf throws.
TEST(StaticRatingDataTest, LookupsFindTheFirstRowAndMissingRewardsNameTheirType) {
  const auto data = json::FromJsonStr<StaticRatingData>(
      R"({"p":[{"r":1,"p":3,"s":20001},{"r":2,"p":5,"i":40001},{"r":3,"p":9,"s":20001}],)"
      R"("c":{"1":[300,301]},"n":2})");
  ASSERT_TRUE(data);
  // Two rows carry the scene object 20001, with 3 and 9 points; the earlier one wins, so the order
  // of the rows in the data matters.
  EXPECT_EQ(data->One(static_cast<SceneObjectTypeId>(20001))->Points, 3);
  EXPECT_EQ(data->One(static_cast<InventoryItemTypeId>(40001))->Type, RatingType::UserStone);
  // The number 20001 exists only as a scene object. Asked for as an item it must not match.
  EXPECT_EQ(data->One(static_cast<InventoryItemTypeId>(20001)), nullptr);
  EXPECT_EQ(data->RewardsOf(RatingType::UserWood), (std::vector<int32_t>{300, 301}));
  EXPECT_EQ(data->MinLevelToSeeRatings, 2);
  try {
    // Throws for a type without rewards, and the message has to name the type, as that is all a
    // log reader would have to go by.
    data->RewardsOf(RatingType::UserFood);
    ADD_FAILURE() << "no rewards of the type";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Message(), "Rewards for rating of type 'UserFood' were not found.");
  }
}

}  // namespace
}  // namespace game
