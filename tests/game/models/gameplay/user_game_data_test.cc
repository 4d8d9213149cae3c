/*
 * Pins down how the root of the user's data merges an incoming copy, takes a partial update,
 * computes its hash and is written to and read from JSON. A full update compares the two sides
 * part by part: depending on the part and on which side has it, the held object is merged,
 * replaced, adopted or dropped, and some modules raise an event. Hash and JSON both depend on a
 * fixed order of the parts, so the tests spell that order out. The last tests cover the common
 * data and the entity id on their own.
 */
#include "game/models/gameplay/user_game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/app_rate/app_rate_id.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/login/client_info.h"
#include "json/json_main.h"
#include "support/modules_user.h"

namespace game {
namespace {

// Ticks are 100 nanoseconds, so AtSecond(5) is 50,000,000 ticks after AtSecond(0). Small arguments
// give times that are easy to tell apart and to order.
base::DateTime AtSecond(int64_t seconds) {
  return base::DateTime(638'000'000'000'000'000 + seconds * 10'000'000);
}

// The bed supplies data, the user wrapper around it and the recorded events. GoogleTest builds a
// new fixture for each test, so nothing carries over between them.
class UserGameDataTest : public ::testing::Test, protected test::ModulesUserBed {};

// The two sides are filled so that parts exist on both, only in the data, or only in the incoming
// copy. Local pointers to the parts are kept because comparing shared pointers compares addresses,
// which tells a merge into the held object from a replacement by an equal one.
TEST_F(UserGameDataTest, FullMergeKeepsThePartsPresentOnBothSidesAndAdoptsOrDropsTheOthers) {
  auto common = std::make_shared<UserCommonData>();
  auto hero = std::make_shared<UserHeroData>();
  auto scene = std::make_shared<UserSceneData>();
  auto news = std::make_shared<UserNewsData>();
  auto forms = std::make_shared<UserOpenedFormsData>();
  data->CommonData = common;
  data->HeroData = hero;
  data->SceneData = scene;
  data->NewsData = news;
  data->OpenedFormsData = forms;

  UserGameData incoming;
  incoming.Revision = 12;
  incoming.NormalizationTime = AtSecond(5);
  incoming.CommonData = std::make_shared<UserCommonData>();
  // Gives the incoming common part a value the held one lacks, so the test can see that the merge
  // copied content and did not merely keep the old object.
  incoming.CommonData->LastActivityTime = AtSecond(3);
  incoming.HeroData = std::make_shared<UserHeroData>();
  auto map = std::make_shared<UserMapData>();
  incoming.MapData = map;
  auto incomingForms = std::make_shared<UserOpenedFormsData>();
  incoming.OpenedFormsData = incomingForms;
  auto preliminary = std::make_shared<UserPreliminaryData>();
  incoming.PreliminaryData = preliminary;
  // Both sides need a generator here: with none in the data, adopting and replacing would look the
  // same.
  data->Random = std::make_shared<StatefulRandom>(1);
  auto random = std::make_shared<StatefulRandom>(2);
  incoming.Random = random;

  data->Update(*user, incoming);

  EXPECT_EQ(data->Revision, 12);
  EXPECT_EQ(data->NormalizationTime, AtSecond(5));
  EXPECT_EQ(data->CommonData, common);  // merged in place
  EXPECT_EQ(common->LastActivityTime, AtSecond(3));
  EXPECT_EQ(data->HeroData, hero);
  EXPECT_EQ(data->MapData, map);                    // adopted
  EXPECT_EQ(data->SceneData, nullptr);              // dropped
  EXPECT_EQ(data->NewsData, nullptr);               // replaced by the absent incoming reference
  EXPECT_EQ(data->OpenedFormsData, incomingForms);  // replaced although both were present
  EXPECT_EQ(data->PreliminaryData, preliminary);
  EXPECT_EQ(data->Random, random);  // the incoming generator replaces the data one
  // Only the hero's merge raises its event.
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"UserHeroWrapper.OnChanged(IGameplayModelReadonly)"});
}

// The record accumulates over both updates, so the second expectation repeats the first two
// entries and adds one. Transactions arrive in the first update and add no entry.
TEST_F(UserGameDataTest, PartsThatComeOrGoTellTheirModules) {
  UserGameData incoming;
  incoming.DailyQuestData = std::make_shared<UserDailyQuestData>();
  incoming.ReportsData = std::make_shared<UserReportsData>();
  incoming.TransactionsData = std::make_shared<UserTransactionsData>();
  data->Update(*user, incoming);
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"DailyQuestsWrapper.OnChanged(IGameplayModelReadonly)",
                                      "ReportsWrapper.OnChanged(IGameplayModelReadonly)"}));

  // Present on both sides: the daily quests do not react; the reports' own merge raises their
  // event.
  UserGameData again;
  again.DailyQuestData = std::make_shared<UserDailyQuestData>();
  again.ReportsData = std::make_shared<UserReportsData>();
  // The incoming copy has no transactions this time, so this update also covers that part leaving,
  // again without an event.
  data->Update(*user, again);
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"DailyQuestsWrapper.OnChanged(IGameplayModelReadonly)",
                                      "ReportsWrapper.OnChanged(IGameplayModelReadonly)",
                                      "ReportsWrapper.OnChanged(IGameplayModelReadonly)"}));
}

// The result depends on whether a time was passed, and the time itself is not stored: after
// passing AtSecond(0) the data still holds AtSecond(1). The revision is taken in both calls.
TEST_F(UserGameDataTest, PartialUpdateTakesTheRevisionAndAsksForNormalizationWhenATimeCame) {
  data->NormalizationTime = AtSecond(1);
  EXPECT_EQ(data->UpdatePartial(7, std::nullopt), UserPartialUpdateResult::Default);
  EXPECT_EQ(data->Revision, 7);
  EXPECT_EQ(data->UpdatePartial(8, AtSecond(0)), UserPartialUpdateResult::NormalizationRequired);
  EXPECT_EQ(data->Revision, 8);
  EXPECT_EQ(data->NormalizationTime, AtSecond(1));
}

TEST_F(UserGameDataTest, HashFoldsTheHeaderThenThePartsAndLeavesTheUnhashedPartsOut) {
  data->Revision = 3;
  data->NormalizationTime = AtSecond(2);
  data->CommonData = std::make_shared<UserCommonData>();
  data->CommonData->RegistrationTime = AtSecond(1);
  // Computed after the registration time is set, since the hash depends on the part's content.
  const int32_t common = data->CommonData->CalcHash();
  // Revision, time, AccountData (absent: 0), CommonData, then 28 more parts that add 0.
  auto expected = core::Hash::Of(int64_t{3}).With(AtSecond(2)).With(0).With(common);
  // An absent part still takes its step in the fold, so a newly hashed part in UserGameData calls
  // for a change to this count, and one placed before CommonData also for a change to the chain
  // above.
  for (int i = 0; i < 28; ++i) expected = expected.With(0);
  EXPECT_EQ(data->CalcHash(), static_cast<int32_t>(expected));

  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  data->PreliminaryData->LastAppliedId = 99;
  // The preliminary part now exists with a non-default id, yet the expected value is the one from
  // before it was set.
  EXPECT_EQ(data->CalcHash(), static_cast<int32_t>(expected));
  // The wrapper must report the same number as the data it wraps.
  EXPECT_EQ(user->CalcHash(), data->CalcHash());
}

// Compares the positions of the keys in the text. A missing key gives npos, the largest position,
// so once "t" is known to be found, the chain of comparisons also proves that the four keys before
// it are present.
TEST_F(UserGameDataTest, WireOrderIsTheFieldsThenTheNormalizationTime) {
  data->Revision = 1;
  data->AccountData = std::make_shared<UserAccountData>();
  data->Ban = std::make_shared<UserBanData>();
  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  data->PreliminaryData->LastAppliedId = 4;
  const std::string text = json::ToJsonStr(*data);
  const auto r = text.find("\"r\":1");
  const auto cc = text.find("\"cc\":");
  const auto pd = text.find("\"pd\":{\"r\":4}");
  const auto bn = text.find("\"bn\":");
  const auto t = text.find("\"t\":");
  ASSERT_NE(t, std::string::npos);
  EXPECT_EQ(text.find("\"v\":"), std::string::npos);  // no generator: nothing written
  EXPECT_LT(r, cc);
  EXPECT_LT(cc, pd);
  EXPECT_LT(pd, bn);
  EXPECT_LT(bn, t);

  // Members a part does not know yet are skipped.
  auto back = json::FromJsonStr<UserGameData>(R"({"r":5,"md":{"x":1,"y":[2]},"t":0})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Revision, 5);
  // The part is created because its key is there, even though the object holds nothing the part
  // can read.
  EXPECT_NE(back->MapData, nullptr);

  // The generator sits after the normalization time and reads back to the same draws.
  data->Random = std::make_shared<StatefulRandom>(7);
  const std::string withRandom = json::ToJsonStr(*data);
  EXPECT_LT(withRandom.find("\"t\":"), withRandom.find("\"v\":"));
  auto read = json::FromJsonStr<UserGameData>(withRandom);
  ASSERT_TRUE(read && read->Random);
  // The held generator has not been drawn from since it was written, so the two stand at the same
  // state and their first draws must agree.
  EXPECT_EQ(read->Random->Next(), data->Random->Next());
}

// The time comes from the data's own NormalizationTime, not from a clock, which is why an exact
// value can be expected.
TEST_F(UserGameDataTest, LastActivityTimeBecomesTheNormalizationTime) {
  user->UpdateLastActivityTime();  // no common part: nothing
  data->CommonData = std::make_shared<UserCommonData>();
  data->NormalizationTime = AtSecond(8);
  user->UpdateLastActivityTime();
  EXPECT_EQ(data->CommonData->LastActivityTime, AtSecond(8));
}

// The day counts, not the time elapsed: 00:00:01 and 00:30 on the 28th share a day, while 23:59:59
// on the 27th is just 30 minutes and 1 second earlier and still makes it the first sign-in.
TEST(UserCommonDataTest, FirstSignInTodayComparesUtcDays) {
  UserCommonData data;
  data.LastSignInTime = base::DateTime(2026, 12, 28, 0, 30, 0);
  EXPECT_TRUE(data.IsFirstSignInToday());  // no previous sign-in
  data.LastSignInTimePrev = base::DateTime(2026, 12, 28, 0, 0, 1);
  EXPECT_FALSE(data.IsFirstSignInToday());
  data.LastSignInTimePrev = base::DateTime(2026, 12, 27, 23, 59, 59);
  EXPECT_TRUE(data.IsFirstSignInToday());
}

TEST(UserCommonDataTest, ReadsItsKeysAndHashesInItsOrder) {
  auto data = json::FromJsonStr<UserCommonData>(
      R"({"r":1000,"e":2000,"v":3000,"v2":4000,"rk":3,"rs":5000,"ci":{}})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->AppRateId, AppRateId::Later);
  ASSERT_TRUE(data->LastSignInTimePrev);
  // Built from the fields as read, so this checks the order of the fold and not the conversion of
  // the times. AppRateId goes in as its number, 3.
  const int32_t expected = core::Hash::Of(data->RegistrationTime)
                               .With(data->LastActivityTime)
                               .With(data->LastSignInTime)
                               .With(data->LastSignInTimePrev)
                               .With(int32_t{3})
                               .With(data->AppRateShownTime)
                               .With(ClientInfo{}.CalcHash());  // "ci" {}: every default
  EXPECT_EQ(data->CalcHash(), expected);
}

// The hashes are pinned as literals, so any change to the formula shows up here. Type is part of
// the identity: Location 5 and User 5 differ, and Is(4) accepts user 4 but refuses location 4.
TEST(EntityIdTest, TextHashAndEquality) {
  EXPECT_EQ(EntityId::User(15).ToString(), "15:User");
  EXPECT_EQ(EntityId::Location(5).ToString(), "5:Location");
  EXPECT_EQ(EntityId::User(15).CalcHash(), 5955);
  EXPECT_EQ(EntityId::Location(5).CalcHash(), 1984);
  EXPECT_NE(EntityId::Location(5), EntityId::User(5));
  EXPECT_EQ(EntityId::Alliance(3), EntityId(3, EntityType::Alliance));
  EXPECT_TRUE(EntityId::User(4).Is(4));
  EXPECT_FALSE(EntityId::Location(4).Is(4));
  EXPECT_EQ(std::optional<EntityId>(), std::optional<EntityId>());
  auto back = json::FromJsonStr<EntityId>(json::ToJsonStr(EntityId::Alliance(9)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, EntityId::Alliance(9));
}

}  // namespace
}  // namespace game
