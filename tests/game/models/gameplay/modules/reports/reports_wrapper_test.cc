/*
 * Exercises the reports wrapper over a player's record: adding, looking up, removing, clearing and
 * merging a full update, then the reports' hashes and their lookup in the static tables. The
 * wrapper and the tests share one record, so a test can set the data directly, act through the
 * wrapper and read the result from either side. Changes made through the wrapper or an update show
 * up in the event log, while data set directly does not. Ids come from the record's counter, not
 * from the list's length.
 */
#include "game/models/gameplay/modules/reports/reports_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "reports_wrapper_fixture.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using test::Ids;
using test::kChanged;
using test::Moved;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The player's model with its modules over `data`, as the reports' record update reaches it.
class ReportsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  ReportsTest() { model.player = user; }
  ~ReportsTest() override { user->Dispose(); }

  ReportsWrapper& Reports() { return *user->Reports(); }
  // Replaces the whole record, so a pointer taken from the earlier one no longer refers to what is
  // held. The list is created even for no ids, which gives a present but empty list. The counter
  // is taken as passed, without regard to the ids, and no change event is raised.
  void Hold(int32_t nextId, const std::vector<int32_t>& ids) {
    data->ReportsData = std::make_shared<UserReportsData>();
    data->ReportsData->NextId = nextId;
    data->ReportsData->All.emplace();
    for (int32_t id : ids) {
      auto report = Moved();
      report->Id = id;
      data->ReportsData->All->push_back(report);
    }
  }
};

TEST_F(ReportsTest, AddingToAPlayerWithoutReportsCreatesTheRecordAndNumbersFromOne) {
  // There is no record yet: the first call creates it and hands out id 1, the second id 2, which
  // leaves the counter at 3.
  Reports().Add(Moved());
  Reports().Add(Moved());
  ASSERT_NE(data->ReportsData, nullptr);
  EXPECT_EQ(data->ReportsData->NextId, 3);
  EXPECT_THAT(Ids(Reports().All()), ElementsAre(1, 2));
  EXPECT_THAT(events->Recorded(), ElementsAre(kChanged, kChanged));

  // An empty list does not restart the numbering: with the counter at 7 the new report becomes 7
  // and the counter moves to 8.
  Hold(7, {});
  Reports().Add(Moved());
  EXPECT_THAT(Ids(Reports().All()), ElementsAre(7));
  EXPECT_EQ(data->ReportsData->NextId, 8);
}

TEST_F(ReportsTest, ExistAllAndOneWithoutARecordAListOrAReport) {
  EXPECT_FALSE(Reports().Exist());
  EXPECT_THAT(Reports().All(), IsEmpty());
  EXPECT_EQ(Reports().One(1), nullptr);
  EXPECT_EQ(Reports().Data(), nullptr);

  // Exist needs three things in turn: a record, a list in it and at least one report in that list.
  // Each step here adds one of them.
  data->ReportsData = std::make_shared<UserReportsData>();
  EXPECT_FALSE(Reports().Exist()) << "a record without a list";
  data->ReportsData->All.emplace();
  EXPECT_FALSE(Reports().Exist()) << "an empty list";

  // Id 2 is held twice to show that the lookup stops at the first match; the pointer comparison
  // tells the two apart.
  Hold(4, {2, 3, 2});
  EXPECT_TRUE(Reports().Exist());
  EXPECT_EQ(Reports().One(2), data->ReportsData->All->front()) << "the first with the id";
  EXPECT_EQ(Reports().One(9), nullptr);
}

TEST_F(ReportsTest, ClearAndRemoveAlwaysRaiseTheEvent) {
  Reports().Clear();  // no record
  Hold(5, {1, 2, 3, 4});
  // The predicate matches nothing and the list stays as it was, yet this call still counts as one
  // of the four events expected below.
  Reports().Remove([](const Report& r) { return r.Id == 9; });
  EXPECT_THAT(Ids(Reports().All()), ElementsAre(1, 2, 3, 4));
  Reports().Remove([](const Report& r) { return r.Id % 2 == 0; });
  EXPECT_THAT(Ids(Reports().All()), ElementsAre(1, 3));
  Reports().Clear();
  EXPECT_THAT(Reports().All(), IsEmpty());
  EXPECT_EQ(data->ReportsData->NextId, 5) << "ids only grow";
  EXPECT_THAT(events->Recorded(), ElementsAre(kChanged, kChanged, kChanged, kChanged));
}

TEST_F(ReportsTest, AFullUpdateTakesTheIncomingIdAndListWhateverWasHeld) {
  Hold(3, {1, 2});
  // In this JSON the outer "i" is the counter and "n" the list; inside a report "i" is the id and
  // "t" the type, so the second report is id 6 of type 2, PrizeClaimed.
  auto incoming = json::FromJsonStr<UserReportsData>(
      R"({"i":7,"n":[{"i":5,"t":1},{"i":6,"t":2,"p":{"p":{"i":{"0":10}}}}]})");
  UserGameData other;
  other.ReportsData = std::make_shared<UserReportsData>(*incoming);
  // Keeps the old record's pointer so that identity can be checked after the update: the new
  // values must appear in this same object, for those who already hold it.
  const auto held = data->ReportsData;
  data->Update(*user, other);
  EXPECT_EQ(data->ReportsData, held) << "merged in place";
  EXPECT_EQ(held->NextId, 7);
  EXPECT_THAT(Ids(Reports().All()), ElementsAre(5, 6));
  EXPECT_EQ(Reports().One(6)->TypeId, ReportTypeId::PrizeClaimed);
  EXPECT_THAT(events->Recorded(), ElementsAre(kChanged));
}

TEST_F(ReportsTest, PrizeReportsShareTheirPairAndTheHashFollowsTheirContent) {
  auto prize = std::make_shared<Prize>();
  prize->Items.emplace();
  prize->Items->Add(BankItemTypeId::Crystals, 10);
  auto result = std::make_shared<PrizeClaimResult>();
  auto report = Report::Claimed(prize, result);
  EXPECT_EQ(report->TypeId, ReportTypeId::PrizeClaimed);
  EXPECT_EQ(report->PrizeClaimedInfo->Prize, prize);
  EXPECT_EQ(report->PrizeClaimedInfo->Result, result);
  EXPECT_EQ(report->PrizeClaimedInfo->UnitedPrize, nullptr);

  // The united overload fills its own pair and leaves the plain prize null, so a reader can tell
  // the two kinds apart by which pointer is set.
  auto united =
      Report::Claimed(std::make_shared<UnitedPrize>(), std::make_shared<UnitedPrizeClaimResult>());
  EXPECT_EQ(united->PrizeClaimedInfo->Prize, nullptr);
  EXPECT_NE(united->PrizeClaimedInfo->UnitedPrize, nullptr);

  // Id, type, then the details: prize, result, united prize, united result.
  report->Id = 4;
  // An absent part still takes its place in the hash as 0, so the order of the four parts is
  // fixed. The details are hashed first and their result goes into the report's hash as a single
  // value.
  const int32_t details =
      core::Hash::Of(prize->CalcHash()).With(result->CalcHash()).With(0).With(0);
  EXPECT_EQ(report->CalcHash(), static_cast<int32_t>(core::Hash::Of(4).With(2).With(details)));
  const int32_t before = report->CalcHash();
  // The report holds the same prize object, and its hash is computed anew on each call, so
  // changing the amount from 10 to 11 through the prize shows up in the report.
  prize->Items->Set(BankItemTypeId::Crystals, 11);
  EXPECT_NE(report->CalcHash(), before);

  Hold(2, {});
  // Add moves the counter from 2 to 3 and numbers the report, so the report's hash has to be read
  // after this call, as the expectation does.
  Reports().Add(report);
  EXPECT_EQ(data->ReportsData->CalcHash(),
            static_cast<int32_t>(core::Hash::Of(3).With(report->CalcHash())));
}

TEST_F(ReportsTest, AReportFindsItsTypeInTheStaticReportsSection) {
  auto service = std::make_shared<StaticDataService>();
  Report report(ReportTypeId::PrizeClaimed);
  EXPECT_EQ(report.Type(*service), nullptr) << "no tables";
  // Two rows carry id 2, and the expected title shows that the first one wins.
  service->Set(
      test::ReadStaticData(R"({"nf":{"n":[{"i":1,"t":{"c":"Moved"}},{"i":2,"t":{"c":"Prize"}},)"
                           R"({"i":2,"t":{"c":"Later row"}}]}})"));
  auto type = report.Type(*service);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Title->ToString(), "Prize");
  // Type 9 has no row, which gives null just as missing tables do.
  EXPECT_EQ(Report(static_cast<ReportTypeId>(9)).Type(*service), nullptr);
}

}  // namespace
}  // namespace game
