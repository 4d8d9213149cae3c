/*
 * Checks when a player is due to be asked for an app rating, and how the answer is stored. The
 * first fixture sets the server settings, hero level, last answer and model time directly, then
 * asks the wrapper whether the prompt is ready. The second runs the command against a fake network
 * call that the test finishes by hand, with success or with an error. Both look for the result in
 * the user's common data, which holds the answer and the time it was given.
 */
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"
#include "game/models/gameplay/modules/app_rate/commands/rate_app_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/modules_user.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::IsEmpty;

base::DateTime RateTime(int day, int hour) { return base::DateTime(2026, 3, day, hour, 0, 0); }

class AppRateWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  AppRateWrapperTest() {
    data->CommonData = std::make_shared<UserCommonData>();
    data->HeroData = std::make_shared<UserHeroData>();
    data->HeroData->Level = 5;
  }
  ~AppRateWrapperTest() override { settings->Clear(); }

  void Enable(int32_t level, base::TimeSpan delay = base::TimeSpan::FromDays(1)) {
    auto record = std::make_shared<AppRateSettings>();
    record->Enabled = true;
    record->Level = level;
    record->Delay = delay;
    settings->Put(record);
  }
  void Answered(std::optional<AppRateId> answer, std::optional<base::DateTime> time) {
    data->CommonData->AppRateId = answer;
    data->CommonData->AppRateShownTime = time;
  }

  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  // Built last, once the settings service is in its slot, but before the constructor body fills
  // `data`. The wrapper therefore has to read the common and hero data at each call, which also
  // lets tests replace them later.
  AppRateWrapper appRate{model, 7, data};
};

TEST_F(AppRateWrapperTest, WithoutTheSettingsRecordThePromptIsNeverDue) {
  EXPECT_FALSE(appRate.Enabled());
  EXPECT_FALSE(appRate.IsReady());
  // A record left at its defaults is not enabled, so having one is not enough to make the prompt
  // due.
  auto off = std::make_shared<AppRateSettings>();
  settings->Put(off);
  EXPECT_FALSE(appRate.Enabled());
  EXPECT_FALSE(appRate.IsReady());
}

TEST_F(AppRateWrapperTest, TheAnswerAndTheHeroLevelDecideWhetherThePromptIsDue) {
  Enable(5);
  data->NormalizationTime = RateTime(2, 10);
  struct Case {
    const char* name;
    int32_t heroLevel;
    std::optional<AppRateId> answer;
    std::optional<base::DateTime> shown;
    bool ready;
  };
  // The time is 2 March 10:00 and the delay one day. Later at 1 March 10:00 is due at exactly that
  // moment, while 11:00 has an hour to go. Yes at 1 March 00:00 is well past the delay and still
  // not due, because the delay matters for Later alone. The hero level is required in either case.
  const Case cases[] = {
      {"never answered at the level", 5, std::nullopt, std::nullopt, true},
      {"never answered below the level", 4, std::nullopt, std::nullopt, false},
      {"Yes is for good", 9, AppRateId::Yes, RateTime(1, 0), false},
      {"No is for good", 9, AppRateId::No, std::nullopt, false},
      {"Later a day ago exactly", 5, AppRateId::Later, RateTime(1, 10), true},
      {"Later less than a day ago", 5, AppRateId::Later, RateTime(1, 11), false},
      {"Later a day ago below the level", 4, AppRateId::Later, RateTime(1, 10), false},
      {"Later without a time", 5, AppRateId::Later, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data->HeroData->Level = c.heroLevel;
    Answered(c.answer, c.shown);
    EXPECT_TRUE(appRate.Enabled());
    EXPECT_EQ(appRate.IsReady(), c.ready);
  }
}

TEST_F(AppRateWrapperTest, LaterIsDueAgainByTheModelsTimeNotBefore) {
  Enable(1);
  Answered(AppRateId::Later, RateTime(1, 10));
  // One tick before the day is up, to pin the limit as inclusive.
  data->NormalizationTime = RateTime(2, 10) - base::TimeSpan::FromTicks(1);
  EXPECT_FALSE(appRate.IsReady());
  data->NormalizationTime = RateTime(2, 10);
  EXPECT_TRUE(appRate.IsReady());
}

TEST_F(AppRateWrapperTest, AHugeDelaySaturatesInsteadOfOverflowing) {
  Enable(1, base::TimeSpan::MaxValue());
  Answered(AppRateId::Later, RateTime(1, 10));
  // 1 March plus the longest delay is past the last date that can be held, so the sum is cut to
  // the maximum. The prompt is then due at that maximum and at no earlier time.
  data->NormalizationTime = base::DateTime::MaxValue();
  EXPECT_TRUE(appRate.IsReady()) << "the sum stops at the latest time";
  data->NormalizationTime = RateTime(2, 10);
  EXPECT_FALSE(appRate.IsReady());
}

TEST_F(AppRateWrapperTest, ShowRecordsTheAnswerAndItsTime) {
  appRate.Show(AppRateId::Later, RateTime(3, 9));
  EXPECT_EQ(data->CommonData->AppRateId, AppRateId::Later);
  EXPECT_EQ(data->CommonData->AppRateShownTime, RateTime(3, 9));

  // Without common data there is nowhere to store the answer, so the call throws instead of
  // dropping it.
  data->CommonData = nullptr;
  EXPECT_THROW(appRate.Show(AppRateId::Yes, RateTime(3, 9)), base::InvalidOperationException);
}

TEST_F(AppRateWrapperTest, TheSettingsRecordReadsItsDelayInTicks) {
  // A tick is 100 nanoseconds, so a day is 24 x 3600 x 10,000,000 = 864000000000.
  auto record = json::FromJsonStr<AppRateSettings>(R"({"e":true,"d":864000000000,"l":5})");
  EXPECT_TRUE(record->Enabled);
  EXPECT_EQ(record->Delay, base::TimeSpan::FromDays(1));
  EXPECT_EQ(record->Level, 5);
}

using RateAppInput = FamilyCmdInput<GameCmdFamily, RateAppIn>;
using RateAppOutput = FamilyCmdOutput<GameCmdFamily, RateAppOut>;

class RateAppCmdTest : public test::ModulesUserCmdFixture {
 protected:
  RateAppCmdTest() {
    data->CommonData = std::make_shared<UserCommonData>();
    // The factory calls this when the command asks for its network call. Keeping the fake in
    // `network` lets the test read the input and choose the outcome; until `Execute` the pointer
    // is null.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      network = std::make_shared<core::test::FakeNetworkCmd<RateAppInput, RateAppOutput>>(
          order.CmdAs<RateAppInput, RateAppOutput>());
      network->startOnExecute = true;
      return network;
    };
  }

  std::shared_ptr<core::test::FakeNetworkCmd<RateAppInput, RateAppOutput>> network;
};

TEST_F(RateAppCmdTest, SendsTheAnswerAndRecordsItWithTheServersTime) {
  auto cmd = std::make_shared<RateAppCmd>(AppRateId::Later);
  cmd->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "RateApp");
  EXPECT_EQ(json::ToJsonStr(network->input->Value), R"({"r":3})");
  EXPECT_FALSE(data->CommonData->AppRateId) << "nothing before the server's answer";

  RateAppOut out;
  out.Time = RateTime(4, 8);
  // The reply is handed over first and the call is then finished. The stored time is the one in
  // the reply, 4 March 08:00, not a local one.
  network->Ok(std::make_shared<RateAppOutput>(out));
  network->Finished();
  EXPECT_EQ(data->CommonData->AppRateId, AppRateId::Later);
  EXPECT_EQ(data->CommonData->AppRateShownTime, RateTime(4, 8));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(RateAppCmdTest, AFailureRecordsNothing) {
  auto cmd = std::make_shared<RateAppCmd>(AppRateId::Yes);
  cmd->Execute();
  ASSERT_TRUE(network);
  // The error ends up as one report to the error service, and the answer stays unset.
  network->Error(std::make_exception_ptr(core::LogicException(7, "Rejected")));
  network->Finished();
  EXPECT_FALSE(data->CommonData->AppRateId);
  EXPECT_EQ(errorService->Reports().size(), 1u);
}

}  // namespace
}  // namespace game
