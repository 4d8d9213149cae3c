// What the sign-in reply does end to end: redirections, failures, the ratings and the local
// pushes it plans; the real composite model, stores and transport against the loopback
// authentication and game servers over the local server's handlers.
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/models/login/sign_in_cmd_fixture.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {
namespace {

using test::kHourMs;
using test::kNow;
using test::kUserId;
using test::LoopbackGameServer;
using test::Player;
using test::SignInCmdTest;
using test::SignInReplyJson;

// The scripted reply holds nothing but a segment address, so the sign-in must be sent again there.
// The agreement is off because the sign-in that follows an acceptance would add a request and
// break the counts of one.
TEST_F(SignInCmdTest, RedirectionRebuildsTheRequestForTheNamedSegmentAndSetsNothingElse) {
  auth.SetAgreementRequired(false);
  LoopbackGameServer second{auth.World()};
  game.ScriptReply("SignIn", R"({"l":{"r":")" + second.SegmentAddress() + R"("}})");
  auto driver = RunLoading();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  // The redirected request went to the second server, built anew.
  EXPECT_EQ(game.Requests("SignIn").size(), 1u);
  ASSERT_EQ(second.Requests("SignIn").size(), 1u);
  // Equal bodies show that a redirection changes where the request goes, not what it carries.
  EXPECT_EQ(second.Requests("SignIn")[0].body, game.Requests("SignIn")[0].body);
  EXPECT_TRUE(HasUser());
  // One start for two replies: the redirecting reply started nothing, only the one with the player
  // did.
  EXPECT_EQ(userThread->Starts(), 1);
}

TEST_F(SignInCmdTest, TooManyRedirectionsOrAnUnsafeAddressFailWithoutChangingAnything) {
  for (const bool unsafe : {false, true}) {
    SCOPED_TRACE(unsafe);
    // Clears the server settings and loads a new model, so the checks below can't pass or fail on
    // what the previous pass left.
    StartModel();
    auth.SetAgreementRequired(false);
    if (unsafe) {
      // One reply is enough here: the address has a path and a query after the host, and the
      // sign-in ends instead of following it.
      game.ScriptReply("SignIn", R"({"l":{"r":"evil.test/path?x"}})");
    } else {
      // The bound is inclusive: kMaxRedirects replies may be followed, and one more is needed to
      // go over the limit. With one fewer, the last request would get the server's ordinary reply
      // and the sign-in would succeed.
      for (int i = 0; i <= SignInCmd::kMaxRedirects; ++i) {
        game.ScriptReply("SignIn", R"({"l":{"r":")" + game.SegmentAddress() + R"("}})");
      }
    }
    auto driver = RunLoading();
    ASSERT_FALSE(driver->SignedIn());
    EXPECT_EQ(CodeOf(driver->Error()), 0);
    EXPECT_FALSE(HasUser());
    EXPECT_FALSE(serverSettings->Get<SignInCredentials>());
    EXPECT_FALSE(time->IsCorrected());
    // The user thread belongs to the fixture and StartModel doesn't renew it, so its count runs on
    // over both passes.
    EXPECT_EQ(userThread->Starts(), 0);
  }
}

// A server fault keeps its own code, here -5. A reply that arrives but lacks a needed part ends
// with code 0.
TEST_F(SignInCmdTest, FailuresAreReportedWithTheSourceAuthAndAReplyWithoutThePlayerChangesNothing) {
  auth.SetAgreementRequired(false);
  struct Case {
    const char* name;
    std::function<void()> script;
    int32_t code;
  };
  const Case cases[] = {
      {"fault", [&] { game.ScriptFault("SignIn", -5, "Server fault"); }, -5},
      {"no player", [&] { game.ScriptReply("SignIn", R"({"l":{"k":"s","t":0}})"); }, 0},
      {"no result", [&] { game.ScriptReply("SignIn", R"({})"); }, 0},
      {"no tables, even when asked for again",
       [&] {
         // Two replies, because a table hash the cache doesn't hold makes the sign-in ask once
         // more. After a single one the second request would be served the tables and the sign-in
         // would succeed.
         for (int i = 0; i < 2; ++i) {
           game.ScriptReply("SignIn", R"({"l":{"k":"s","s":"unknown","u":{"i":1,"g":{"r":1}}}})");
         }
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    // Reports pile up over the cases, so each case is measured from the count before it.
    const size_t reportsBefore = errors->Reports().size();
    c.script();
    auto driver = RunLoading();
    ASSERT_FALSE(driver->SignedIn());
    EXPECT_EQ(CodeOf(driver->Error()), c.code);
    EXPECT_FALSE(HasUser());
    auto reports = errors->Reports();
    // Exactly one new report, also in the case where two replies were refused before the sign-in
    // gave up.
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_EQ(reports.back().source, core::ErrorSource::Auth("SignIn"));
    EXPECT_EQ(userThread->Starts(), 0);
  }
  EXPECT_FALSE(serverSettings->Get<SignInCredentials>());
}

TEST_F(SignInCmdTest, TheClientTextTableReachesTheTextStoreAndTheStoreIsRequired) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  EXPECT_GE(texts->appended, 1);
  // The empty slot comes after the road has run, since that sign-in needs the store. Constructing
  // the command is enough to throw; nothing is sent.
  core::test::ScopedService<plugins::ILocalizationStorage> noStore{nullptr};
  try {
    std::make_shared<SignInCmd>(UserSocialData());
    ADD_FAILURE() << "made without the text store";
  } catch (const base::InvalidOperationException& e) {
    // The start of the message and the interface's name are checked apart, so whatever stands
    // between them doesn't matter.
    EXPECT_EQ(e.Message().rfind("Couldn't find ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("ILocalizationStorage"), std::string::npos) << e.Message();
  }
}

TEST_F(SignInCmdTest, TheSoundSwitchesAreAppliedOnceAndTheSoundServiceIsRequired) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  // The road sends two sign-ins here, as the agreement is on. The refused first one must not apply
  // the switches, or the count would be 2.
  EXPECT_EQ(sound->Applied(), 1);
  core::test::ScopedService<ISoundService> noSound{nullptr};
  try {
    std::make_shared<SignInCmd>(UserSocialData());
    ADD_FAILURE() << "made without the sound service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ISoundService service.");
  }
}

TEST_F(SignInCmdTest, TheRemindersArePlannedOnceAndTheLocalNotificationServiceIsRequired) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  const auto calls = localNotifications->Calls();
  // Counted by name, because the list also holds the other calls, such as Distribute.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ScheduleRegular"), 1);
  core::test::ScopedService<ILocalNotificationService> noNotifications{nullptr};
  try {
    std::make_shared<SignInCmd>(UserSocialData());
    ADD_FAILURE() << "made without the local notification service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ILocalNotificationService service.");
  }
}

TEST_F(SignInCmdTest, TheBillingDataIsHandedOnOnceAndThePaymentServiceIsRequired) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  EXPECT_EQ(payments->BillingData().size(), 1u);
  core::test::ScopedService<IPaymentService> noPayments{nullptr};
  try {
    std::make_shared<SignInCmd>(UserSocialData());
    ADD_FAILURE() << "made without the payment service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find IPaymentService service.");
  }
}

TEST_F(SignInCmdTest, TheReplysRatingsReachTheRatingWrapper) {
  // This first sign-in caches the served tables; the scripted replies below only name their hash
  // and would otherwise lack the data.
  ASSERT_TRUE(RunLoading()->SignedIn());
  // Traced below: "n" becomes the all-time points 30, "e" the all-time place 4, and "a" last
  // week's place 2.
  const std::string ratings = R"({"a":{"o":1,"a":2,"n":30,"e":4,"p":5,"l":6}})";
  const std::string records = R"({"d":{"1":{"1":{"i":7,"n":3,"d":0}}}})";
  game.ScriptReply("SignIn", SignInReplyJson(Player(false, false, std::nullopt), true,
                                             R"(,"z":)" + ratings + R"(,"rr":)" + records));
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  // Taken once and read again after the next sign-in, so the rating wrapper must outlive the
  // replacement of the player's model.
  const RatingWrapperReadonly& rating = std::as_const(*models->Model()).Rating();
  const UserRatings* allTime = rating.GetUserRating(kUserId, RatingPeriod::AllTime);
  ASSERT_NE(allTime, nullptr);
  EXPECT_EQ(allTime->WoodRating.Points, 30);
  EXPECT_EQ(allTime->WoodRating.Place, 4);
  EXPECT_TRUE(allTime->LastUpdateTime.has_value()) << "so a ratings request soon after is cached";
  ASSERT_NE(rating.GetUserRating(kUserId, RatingPeriod::LastWeek), nullptr);
  EXPECT_EQ(rating.GetUserRating(kUserId, RatingPeriod::LastWeek)->WoodRating.Place, 2);
  ASSERT_NE(rating.GetRecords(), nullptr);
  EXPECT_EQ(json::ToJsonStr(*rating.GetRecords()), records);

  // Record holders that carry none keep the held ones; the player's ratings are replaced.
  game.ScriptReply("SignIn", SignInReplyJson(Player(false, false, std::nullopt), true,
                                             R"(,"z":{"a":{"n":31}},"rr":{})"));
  ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
  // Looked up anew instead of through allTime, since the second reply replaced the player's
  // ratings.
  EXPECT_EQ(rating.GetUserRating(kUserId, RatingPeriod::AllTime)->WoodRating.Points, 31);
  EXPECT_EQ(json::ToJsonStr(*rating.GetRecords()), records);
}

TEST_F(SignInCmdTest,
       LocalPushesArePlannedOnlyWithPushesOnAndTheDailyOnesOnTheFirstSignInOfTheDay) {
  ASSERT_TRUE(RunLoading()->SignedIn());
  using Type = LocalNotificationTypeId;
  // An empty previous leaves "v2" out of the reply, which makes it a first sign-in.
  struct Case {
    const char* name;
    bool push;
    bool caravanGiven;
    std::optional<int64_t> previous;
    bool newDailyChallenges;
    std::vector<Type> planned;
    bool withMap = true;
  };
  // The daily pushes go by date, not by hours passed. With now at noon, 1 hour back is 11:00 of
  // the same date and plans none, while 13 hours back is 23:00 of the day before and plans the
  // location push. The caravan push ignores the date: it needs pushes on, the map part, and
  // caravan 901 not yet given.
  const Case cases[] = {
      {"pushes off", false, false, std::nullopt, true, {}},
      {"first sign-in ever",
       true,
       false,
       std::nullopt,
       true,
       {Type::CaravanEventNotification, Type::LocationRefreshed, Type::DailyChallengesRefresh}},
      {"again on the same date",
       true,
       false,
       kNow - kHourMs,
       true,
       {Type::CaravanEventNotification}},
      {"first of another date, the caravan given",
       true,
       true,
       kNow - 24 * kHourMs,
       true,
       {Type::LocationRefreshed, Type::DailyChallengesRefresh}},
      {"new daily challenges off",
       true,
       false,
       kNow - 13 * kHourMs,
       false,
       {Type::CaravanEventNotification, Type::LocationRefreshed}},
      {"no map part", true, false, std::nullopt, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder keeps everything since the fixture began, the first sign-in included, so only
    // entries past these marks belong to the case.
    const size_t callsBefore = localNotifications->Calls().size();
    const size_t plannedBefore = localNotifications->Notifications().size();
    game.ScriptReply("SignIn",
                     SignInReplyJson(Player(c.push, c.caravanGiven, c.previous, c.withMap),
                                     c.newDailyChallenges));
    ASSERT_TRUE(Execute(std::make_shared<SignInCmd>(UserSocialData())));
    const auto calls = localNotifications->Calls();
    // The regular reminders come first and even with pushes off; then one Distribute follows for
    // each planned push, so three for the first sign-in ever.
    std::vector<std::string> expectedCalls{"ScheduleRegular"};
    expectedCalls.insert(expectedCalls.end(), c.planned.size(), "Distribute");
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<ptrdiff_t>(callsBefore), calls.end()),
        expectedCalls);
    // The call list shows only how many were distributed. The types come from the notifications
    // themselves, and comparing vectors fixes their order too.
    std::vector<Type> planned;
    const auto notifications = localNotifications->Notifications();
    for (size_t i = plannedBefore; i < notifications.size(); ++i) {
      planned.push_back(notifications[i]->TypeId());
    }
    EXPECT_EQ(planned, c.planned);
  }
}

}  // namespace
}  // namespace game
