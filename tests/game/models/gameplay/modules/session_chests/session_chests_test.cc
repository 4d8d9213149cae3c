// Session chests: when one may be given and claimed (the rules and their messages in order), the
// gift and the claim, the free gift's effect or desktop check, and the merge of the server's copy.
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/modules/session_chests/session_chest_available_notification.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/login/client_info.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Checks the session chest rules, the two commands around them, the merge and the push id against
// a fixed current time. The fixture stores this time in the user's data, and both the pause
// between gifts and the stamp of a new gift are measured from it. Rules are tried through the
// wrapper's Ensure methods, whose exceptions become plain text, so two broken rules reveal which
// is checked first. Commands run against a SceneCmdServer, which holds the request until the test
// replies; the chest and the prize are checked after that reply.
const base::DateTime kChestsNow = base::DateTime(2026, 12, 30, 12, 0, 0);

// Three gifts a day, 30 minutes apart; soft currency 50 a unit.
constexpr const char* kSessionChestStatics =
    R"({"d":{"i":[{"i":-1,"r":{"r":{"t":50}}}]},"sc":{"c":18000000000,"m":3,"r":[-1]}})";

class SessionChestsTest : public test::HeroFixture {
 protected:
  SessionChestsTest() {
    // The pause in these rows is in ticks: 18000000000 / 10000000 is 1800 seconds, or 30 minutes.
    SetStatic(kSessionChestStatics);
    data->NormalizationTime = kChestsNow;
    // The player starts with 10 soft currency, which the claim test adds its prize to.
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"t":10}})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->SessionChestsData = std::make_shared<UserSessionChestsData>();
    Switch(true);
  }
  void Switch(bool enabled) {
    auto record = std::make_shared<SessionChestsSettings>();
    record->Enabled = enabled;
    settings->Put(record);
  }
  SpSessionChestsWrapper& Chests() { return *user->SessionChests(); }
  // Turns a check into text: "ok" when it returns, otherwise the message of the LogicException.
  // Another kind of exception is not caught and fails the test.
  static std::string Failure(const std::function<void()>& check) {
    try {
      check();
    } catch (const core::LogicException& e) {
      return e.what();
    }
    return "ok";
  }
  std::string GiveFailure() {
    return Failure([this] { Chests().EnsureCanBeGiven(); });
  }
  static std::shared_ptr<SessionChest> ChestOf(const char* json) {
    return json::FromJsonStr<std::shared_ptr<SessionChest>>(json);
  }
};

TEST_F(SessionChestsTest, TheGiftRulesComeInOrder) {
  EXPECT_EQ(GiveFailure(), "ok");
  // Two rules are broken at once here, the count of 3 out of 3 and a chest that is present, so the
  // message shows their order. A chest with an empty prize list still counts as present.
  data->SessionChestsData->TodayGivenTimes = 3;
  data->SessionChestsData->Current = ChestOf(R"({"p":[]})");
  EXPECT_EQ(GiveFailure(), "Session chest cannot be given: already given.")
      << "a present chest is named before the daily limit";
  data->SessionChestsData->Current = nullptr;
  EXPECT_EQ(GiveFailure(), "Session chest cannot be given: max count exceeded.");
  // Two gifts of three are below the limit, which leaves the pause as the only rule that can still
  // refuse.
  data->SessionChestsData->TodayGivenTimes = 2;

  data->SessionChestsData->LastGivenTime = kChestsNow - base::TimeSpan::FromMinutes(29);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // times that follow in the message are not compared.
  EXPECT_EQ(
      GiveFailure().rfind("Session chest cannot be given: not enough time elapsed. [ Last: ", 0),
      0u);
  data->SessionChestsData->LastGivenTime = kChestsNow - base::TimeSpan::FromMinutes(30);
  EXPECT_EQ(GiveFailure(), "ok") << "exactly the pause passes";

  Switch(false);
  EXPECT_EQ(GiveFailure(), "Session chest cannot be given: feature is disabled.");
  settings->Clear();
  EXPECT_EQ(GiveFailure(), "Session chest cannot be given: feature is disabled.")
      << "no settings record counts as switched off";
}

TEST_F(SessionChestsTest, ACardIsClaimedByItsIndexAndTheAnswersPrizeIsWhatIsGiven) {
  const auto claim = [this](int32_t at) {
    return Failure([this, at] { Chests().EnsureCanClaimReward(at); });
  };
  EXPECT_EQ(claim(0), "Session chest cannot be claimed: chest is not available.");
  // The chest holds a single card, so 0 is its only valid index; 1 checks the upper bound and -1
  // the lower one. Give also counts the gift and stamps its time.
  Chests().Give(ChestOf(R"({"p":[{"p":{"i":{"-1":1}},"c":7}]})"));
  EXPECT_EQ(data->SessionChestsData->TodayGivenTimes, 1);
  EXPECT_EQ(data->SessionChestsData->LastGivenTime, kChestsNow);
  EXPECT_EQ(claim(0), "ok");
  EXPECT_EQ(claim(1), "Session chest cannot be claimed: prize at [ 1 ] doesn't exist.");
  EXPECT_EQ(claim(-1), "Session chest cannot be claimed: prize at [ -1 ] doesn't exist.");

  test::SceneCmdServer<ClaimSessionChestRewardIn, ClaimSessionChestRewardOut> server(*factory);
  std::make_shared<ClaimSessionChestRewardCmd>(0)->Execute();
  EXPECT_EQ(server.Method(), "SessionChest.ClaimReward");
  EXPECT_EQ(server.SentJson(), R"({"i":0})");
  ClaimSessionChestRewardOut out;
  // The reply deliberately differs from the card, which promises one unit. Three units give 10 + 3
  // x 50 = 160, while paying out the card would give 10 + 50 = 60.
  out.Prize = json::FromJsonStr<std::shared_ptr<Prize>>(R"({"i":{"-1":3}})");
  server.Reply(out);
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 160)
      << "the answer's prize, not the card's";
  EXPECT_EQ(Chests().Current(), nullptr);
  ASSERT_TRUE(data->ReportsData);
  EXPECT_EQ(data->ReportsData->All->size(), 1u);
}

TEST_F(SessionChestsTest, TheFreeGiftNeedsTheEffectOrADesktopClient) {
  data->CommonData = std::make_shared<UserCommonData>();
  data->CommonData->ClientInfo.emplace();
  data->CommonData->ClientInfo->PlatformId = PlatformId::Android;
  {
    // The inner scope ends this server before another one is set up on the same factory. On
    // Android without the effect the command sends nothing and reports an error instead.
    test::SceneCmdServer<void, GiveNextSessionChestOut> server(*factory);
    std::make_shared<GiveNextSessionChestCmd>()->Execute();
    EXPECT_FALSE(server.Sent());
    ASSERT_FALSE(errorService->Reports().empty());
  }
  data->CommonData->ClientInfo->PlatformId = PlatformId::Desktop;
  test::SceneCmdServer<void, GiveNextSessionChestOut> server(*factory);
  std::make_shared<GiveNextSessionChestCmd>()->Execute();
  EXPECT_EQ(server.Method(), "SessionChests.Give");
  EXPECT_EQ(Chests().Current(), nullptr) << "nothing before the answer";
  GiveNextSessionChestOut out;
  out.Chest = ChestOf(R"({"p":[{"p":{}}]})");
  server.Reply(out);
  // The pointers are compared, so the chest from the answer itself must become the current one,
  // not an equal copy.
  EXPECT_EQ(Chests().Current(), out.Chest);
  EXPECT_EQ(data->SessionChestsData->TodayGivenTimes, 1);
}

TEST_F(SessionChestsTest, TheMergeTakesTheServersChestAndCounters) {
  auto other = json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(
      R"({"c":{"p":[{"p":{}}]},"g":2,"s":1767225600000})");
  // The pointer is taken before the merge, so the check below does not depend on what Update
  // leaves in `other`.
  const auto chest = other->Current;
  data->SessionChestsData->Update(*user, *other);
  EXPECT_EQ(Chests().Current(), chest);
  EXPECT_EQ(data->SessionChestsData->TodayGivenTimes, 2);
  EXPECT_TRUE(data->SessionChestsData->LastGivenTime);
}

TEST_F(SessionChestsTest, TheAvailabilityPushsIdIsTheFlagWithTheLow18BitsSet) {
  const SessionChestAvailableNotification push(base::TimeSpan::FromMinutes(30));
  // The flag is 2^25 = 33554432 and the low 18 bits are 2^18 - 1 = 262143; together they make
  // 33816575.
  EXPECT_EQ(push.Id(), 33816575);
  EXPECT_EQ(push.TypeId(), LocalNotificationTypeId::SessionChestAvailable);
  EXPECT_EQ(push.Delay(), base::TimeSpan::FromMinutes(30));
}

}  // namespace
}  // namespace game
