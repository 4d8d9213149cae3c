// The weekly loyalty program's screen over a signed-in player: the week it opens on, the moves
// between weeks (and a week the static data lacks), the rows' states and countdown, one claim at a
// time of the current week only, and the featured-day panel's step, days counted and bonuses.

#include "game/view_models/modules/loyalty_programs/weekly_loyalty_program_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/recorded_game_cmds.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ClaimStepNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, LoyaltyRewardIn>,
                               FamilyCmdOutput<UserCmdFamily, LoyaltyRewardOut>>;

// A week of seven days, featured on the given days (each with two bonus lines); every step's free
// chest is 31, a featured one's is 30.
std::string Week(int32_t id, int32_t next, const std::vector<int32_t>& featured) {
  std::string steps;
  // Days run from 1 to 7 while the tests and the requests name steps from 0, so day 5 is step 4.
  for (int32_t day = 1; day <= 7; ++day) {
    const bool star = std::find(featured.begin(), featured.end(), day) != featured.end();
    // A featured day 5 comes out as {"d":{"a":5},"r":{"c":{"r":30}},"f":true,"l":[...]}; a plain
    // day ends after its chest. The comma is put before each step but the first, so that the list
    // stays valid JSON.
    steps += std::string(day > 1 ? "," : "") + R"({"d":{"a":)" + std::to_string(day) +
             R"(},"r":{"c":{"r":)" + (star ? "30" : "31") + "}}" +
             (star ? R"(,"f":true,"l":[{"c":"Bonus A"},{"c":"Bonus B"}])" : "") + "}";
  }
  return R"({"i":)" + std::to_string(id) + R"(,"n":)" + std::to_string(next) + R"(,"s":[)" + steps +
         "]}";
}

// Weeks 1 (featured 3, 5, 7) -> 2 (featured 5) -> 3 (none) -> 99, which the data lacks. Chest 30
// is static with 40 crystals, 31 a random box.
std::string WeeklyStatics() {
  // Chest 30 is static with a single good, so the featured panel can name the crystals themselves;
  // the random chest 31 is shown as a box.
  return R"({"d":{"i":[{"i":2,"n":{"c":"Crystals"},"r":{"r":{"g":1}}}]},"i":{"i":[],"s":[]},)"
         R"("ru":{"i":[{"i":30,"s":true,"r":[{"r":1,"c":[{"i":2,"c":40}]}]},)"
         R"({"i":31,"n":{"c":"Box"},"r":[{"r":1,"c":[{"i":2,"c":1}]}]}]},)"
         R"("lp":{"t":[{"i":4,"r":[)" +
         Week(1, 2, {3, 5, 7}) + "," + Week(2, 3, {5}) + "," + Week(3, 99, {}) + "]}]}}";
}

// Records the claim requests in claims, where they stay open until a test or TearDown answers
// them. SignInWith comes before Open, and rows that appear after a move between weeks need
// EnableRows.
class WeeklyLoyaltyTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // A claim is recorded and left open; any other command fails the test with its tag.
      if (auto made = test::RecordGameCmd(order, claims)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
    statics->Set(test::ReadStaticData(WeeklyStatics()));
    auto settings = std::make_shared<LoyaltyProgramSettings>();
    settings->NewWeeklyProgramEnabled = true;
    core::PullRequired<ServerSettingsService>()->Put(settings);
    // Filled with the reward's name and the day, as in "[Crystals] on day 3".
    localization->texts[std::string(FeaturedDayViewModel::FeaturedDayTitleKey)] = "{0} on day {1}";
    localization->texts[std::string(LoyaltyStepViewModel::DayDescriptionKey)] = "Day {0}";
    // The titles go by the place from the player's current week and not by the week's id: with
    // week 2 current, week 3 is "Next week" and 99 is "Third week".
    localization->texts["l10n:main-quest-form/loyalty/week?id=current#label"] = "This week";
    localization->texts["l10n:main-quest-form/loyalty/week?id=next#label"] = "Next week";
    localization->texts["l10n:main-quest-form/loyalty/week?id=third#label"] = "Third week";
  }
  void TearDown() override {
    for (auto& network : claims) {
      // A claim that was answered has had its input cleared, and is passed over so that it isn't
      // completed twice.
      if (!network->input || network->calls.empty()) continue;
      network->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      network->Finished();
      network->input.reset();
    }
    // After the claims are refused, so that none is still open when the screen goes. Close does
    // nothing if the test has closed the screen itself.
    Close();
    SocialScreensFixture::TearDown();
  }

  // The weekly program in week `week` with `days` counted and `claimed` ("2,4"), and a previous
  // week when given (its JSON).
  void SignInWith(int32_t week, int32_t days, const std::string& claimed,
                  const std::string& previous = "") {
    auto data = std::make_shared<UserGameData>();
    // SignInWith(1, 2, "1") gives {"l":{"4":{"t":4,"a":{"i":1,"t":[1],"d":{"a":2}}}}}. A previous
    // week is added as a list under "r", and the key is left out when there is none.
    data->LoyaltyProgramData = json::FromJsonStr<std::shared_ptr<UserLoyaltyProgramData>>(
        R"({"l":{"4":{"t":4,"a":{"i":)" + std::to_string(week) + R"(,"t":[)" + claimed +
        R"(],"d":{"a":)" + std::to_string(days) + "}}" +
        (previous.empty() ? "" : R"(,"r":[)" + previous + "]") + "}}}");
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  void Open() {
    screen = std::make_shared<WeeklyLoyaltyProgramViewModel>();
    screen->Enable();
    Frame();
    // Needs the frame before it, as the rows are there only once the screen has filled.
    EnableRows();
  }
  // As the rows' views do.
  void EnableRows() {
    for (const auto& row : screen->Steps) {
      // Rows may still be enabled from an earlier call, and enabling is done once for each, so
      // this can be called again after every move.
      if (!row->Enabled()) row->Enable();
    }
    Frame();
  }
  void Close() {
    // Lets TearDown call this after a test that has already closed its screen.
    if (!screen) return;
    for (const auto& row : screen->Steps) row->Disable();
    screen->Disable();
    screen.reset();
  }
  // The rows' states in day order, so one comparison covers the whole week and shows the row that
  // differs.
  std::vector<int32_t> States() const {
    std::vector<int32_t> states;
    for (const auto& row : screen->Steps) states.push_back(row->StateId.Value());
    return states;
  }
  std::vector<bool> Countdowns() const {
    std::vector<bool> on;
    for (const auto& row : screen->Steps)
      on.push_back(!row->TimeToClaim.Value().value_or("").empty());
    return on;
  }

  std::vector<std::shared_ptr<ClaimStepNetwork>> claims;
  std::shared_ptr<WeeklyLoyaltyProgramViewModel> screen;

 private:
  core::test::ScopedService<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

// The state is held as a number in the view model, so the names are turned into numbers once here.
constexpr int32_t kNo = static_cast<int32_t>(LoyaltyStepViewModel::State::Unavailable);
constexpr int32_t kCan = static_cast<int32_t>(LoyaltyStepViewModel::State::CanClaim);
constexpr int32_t kDone = static_cast<int32_t>(LoyaltyStepViewModel::State::Claimed);

TEST_F(WeeklyLoyaltyTest, TheCurrentWeeksRowsFollowTheCountedDaysAndTheClaims) {
  // Two days are counted and step 1, which is day 2, is claimed. Day 1 is reached but open, so the
  // states begin kCan, kDone, and day 3 is the next to reach.
  SignInWith(1, 2, "1");
  Open();
  EXPECT_EQ(screen->IterationTitle.Value(), "This week");
  EXPECT_EQ(States(), (std::vector<int32_t>{kCan, kDone, kNo, kNo, kNo, kNo, kNo}));
  EXPECT_EQ(Countdowns(), (std::vector<bool>{false, false, true, false, false, false, false}))
      << "only the next day to reach counts down";
  // Index 2 is day 3, the first featured day of week 1.
  EXPECT_EQ(screen->Steps.At(2)->Day.Value(), "Day 3");
  EXPECT_TRUE(screen->Steps.At(2)->Featured.Value());
  EXPECT_EQ(screen->Steps.At(0)->Reward->ChestTypeId.Value(), 31);
  EXPECT_FALSE(screen->CanShowPreviousIteration.Value());
  EXPECT_TRUE(screen->CanShowNextIteration.Value());
}

TEST_F(WeeklyLoyaltyTest, AWeekAllClaimedOpensOnTheNextWhoseFirstDayCountsDown) {
  // All seven days are counted and steps 0 to 6 claimed, so nothing is left in week 1 and the
  // screen opens one week ahead.
  SignInWith(1, 7, "0,1,2,3,4,5,6");
  Open();
  EXPECT_EQ(screen->IterationTitle.Value(), "Next week");
  EXPECT_TRUE(screen->CanShowPreviousIteration.Value());
  EXPECT_EQ(States(), std::vector<int32_t>(7, kNo)) << "another week's rows are never claimable";
  EXPECT_EQ(Countdowns(), (std::vector<bool>{true, false, false, false, false, false, false}));
  screen->GoToPreviousIteration();
  Frame();
  // The move brings in week 1's rows, which have to be enabled before their states are read.
  EnableRows();
  EXPECT_EQ(States(), std::vector<int32_t>(7, kDone));
}

TEST_F(WeeklyLoyaltyTest, TheWeeksMoveBetweenTheCurrentAndTheThirdAndAMissingWeekShowsNoRows) {
  SignInWith(2, 1, "");
  Open();
  // Week 2 is the player's current week here, so this call must leave the screen where it is,
  // although week 1 exists in the data.
  screen->GoToPreviousIteration();
  Frame();
  EXPECT_FALSE(screen->CanShowPreviousIteration.Value()) << "nothing before the current week";
  screen->GoToNextIteration();
  Frame();
  EnableRows();
  EXPECT_EQ(screen->Steps.Count(), 7) << "week 3";
  // Week 3 names 99 as its next. The move is still made, so the title changes while the rows stay
  // empty.
  screen->GoToNextIteration();
  Frame();
  EXPECT_EQ(screen->IterationTitle.Value(), "Third week");
  EXPECT_EQ(screen->Steps.Count(), 0) << "week 99 is not in the static data";
  EXPECT_FALSE(screen->CanShowNextIteration.Value());
  screen->GoToNextIteration();
  Frame();
  EXPECT_EQ(screen->IterationTitle.Value(), "Third week") << "no week after the third";
}

TEST_F(WeeklyLoyaltyTest, OneClaimRunsAtATimeAndOnlyForAnUnclaimedStepOfTheCurrentWeek) {
  // Three days are counted and step 0 is claimed, which leaves days 2 and 3 open; day 3 is also
  // the featured one, so the panel can claim it.
  SignInWith(1, 3, "0");
  Open();
  screen->Steps.At(0)->Claim();
  EXPECT_TRUE(claims.empty()) << "day 1 is claimed";
  screen->Steps.At(1)->Claim();
  screen->FeaturedDay->Claim();  // day 3, while day 2's claim runs
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]->input->ServerMethod, "LoyaltyProgram.ClaimLoyaltyReward");
  // Step 1 is day 2, so the request is the row's. The rows and the featured panel share the
  // one-at-a-time rule, and the panel's claim was turned away.
  EXPECT_EQ(claims[0]->input->Value.Value.Step, 1);
  claims[0]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  claims[0]->Finished();
  // Marks the claim as answered, so that TearDown doesn't refuse it again.
  claims[0]->input.reset();
  Frame();

  screen->FeaturedDay->Claim();
  ASSERT_EQ(claims.size(), 2u) << "the refused claim has ended";
  // Now the panel's claim goes out, for day 3, which is step 2.
  EXPECT_EQ(claims[1]->input->Value.Value.Step, 2);
  claims[1]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  claims[1]->Finished();
  claims[1]->input.reset();
  Frame();

  screen->GoToNextIteration();
  Frame();
  EnableRows();
  // In the next week the row is there and enabled, yet its claim must not send a request for a
  // step of the wrong week.
  screen->Steps.At(0)->Claim();
  EXPECT_EQ(claims.size(), 2u) << "nothing is claimed from another week";
}

TEST_F(WeeklyLoyaltyTest, AClaimFinishingAfterTheScreenClosedTouchesNothingOfIt) {
  // Both outcomes are run, since each takes its own way through the claim's completion.
  for (const bool succeeds : {true, false}) {
    SignInWith(1, 3, "0");
    Open();
    // Watches the screen without holding it. Close drops the fixture's pointer, so if this hasn't
    // expired, something else, such as the open claim, keeps the screen alive.
    const std::weak_ptr<WeeklyLoyaltyProgramViewModel> gone = screen;
    screen->Steps.At(1)->Claim();
    ASSERT_EQ(claims.size(), 1u) << succeeds;
    Close();
    ASSERT_TRUE(gone.expired()) << "the claim under way keeps no hold of the screen";
    if (succeeds) {
      test::AnswerGameCmd(*claims[0], UserResponseDto<LoyaltyRewardOut>());
    } else {
      claims[0]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      claims[0]->Finished();
    }
    // Keeps TearDown from answering this claim again should a later assertion end the test early.
    claims[0]->input.reset();
    Frame();
    // A screen opened again shows what the player holds now and claims as before.
    Open();
    // Step 1 shows what the model took in while no screen was open: claimed after the success,
    // still claimable after the refusal.
    EXPECT_EQ(screen->Steps.At(1)->StateId.Value(), succeeds ? kDone : kCan) << succeeds;
    screen->Steps.At(2)->Claim();
    // A second request shows that the claim finished without a screen doesn't still count as
    // running.
    EXPECT_EQ(claims.size(), 2u) << succeeds;
    claims[1]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    claims[1]->Finished();
    claims[1]->input.reset();
    Frame();
    Close();
    // The next pass signs in anew and expects a single claim, so the list starts empty again.
    claims.clear();
  }
}

TEST_F(WeeklyLoyaltyTest, TheFeaturedDayPointsAtTheNextFeaturedStepAndCountsTheDaysToIt) {
  struct Case {
    const char* name;
    int32_t week, days;
    std::string claimed, previous;
    int32_t chest;
    std::string title;
    int32_t done, needed;
    bool available;
  };
  // In week 1 seven days were counted and step 2, day 3, was claimed, which leaves 7 - 3 = 4 days
  // after that claim. In week 2 with two days counted the panel shows 4 + 2 = 6 done of 4 + 5 = 9
  // needed.
  const std::string earlier = R"({"i":1,"t":[2],"d":{"a":7}})";
  // Both numbers count from the last claimed featured day. With four days and day 3 claimed, day 5
  // is next: 4 - 3 = 1 done, 5 - 3 = 2 needed. With day 5 claimed before day 3 the same sum gives
  // 6 - 5 = 1 and 3 - 5 = -2.
  const std::vector<Case> cases = {
      {"before the first featured day", 1, 2, "", "", 30, "[Crystals] on day 3", 2, 3, false},
      {"the featured day reached", 1, 3, "", "", 30, "[Crystals] on day 3", 3, 3, true},
      {"after a featured claim", 1, 4, "2", "", 30, "[Crystals] on day 5", 1, 2, false},
      {"claimed out of order: day 5 before day 3", 1, 6, "4", "", 30, "[Crystals] on day 3", 1, -2,
       true},
      {"every featured day claimed: the next week's", 1, 7, "2,4,6", "", 30, "[Crystals] on day 5",
       0, 5, false},
      {"counted on from the last week's featured claim", 2, 2, "", earlier, 30,
       "[Crystals] on day 5", 6, 9, false},
      {"no featured step this week or the next", 3, 1, "", "", 0, "", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWith(c.week, c.days, c.claimed, c.previous);
    Open();
    const FeaturedDayViewModel& featured = *screen->FeaturedDay;
    EXPECT_EQ(featured.ChestTypeId.Value(), c.chest);
    EXPECT_EQ(featured.Title.Value().value_or(""), c.title);
    // A needed count of -2 gives no login marks at all, so it is raised to 0 for the comparison.
    EXPECT_EQ(featured.Logins.Count(), std::max(c.needed, 0));
    int32_t done = 0;
    for (const auto& login : featured.Logins) {
      done += login->LoginDone.Value() ? 1 : 0;
      // Each mark tells whether the whole row of logins is complete, so all of them agree with the
      // reward being available.
      EXPECT_EQ(login->AllDone.Value(), c.available);
    }
    // Without marks there is nothing to count, so the done value of the -2 case can't be seen here
    // and is left out.
    if (c.needed > 0) {
      EXPECT_EQ(done, c.done);
    }
    EXPECT_EQ(featured.RewardAvailable.Value(), c.available);
    // Every featured step in the statics has two bonus lines; chest 0 stands for no featured step
    // and so has none.
    EXPECT_EQ(featured.Bonuses.Count(), c.chest == 0 ? 0 : 2);
    if (featured.Bonuses.Count() == 2) {
      EXPECT_EQ(featured.Bonuses.At(1)->Description.Value(), "[Bonus B]");
      // The bonus index counts from 0, so the second line has 1, and each line also carries the
      // chest it belongs to.
      EXPECT_EQ(featured.Bonuses.At(1)->BonusIndex.Value(), 1);
      EXPECT_EQ(featured.Bonuses.At(1)->RewardChestId.Value(), 30);
    }
    // Closed in each pass, so that the next sign-in doesn't run under a screen still showing the
    // previous player.
    Close();
  }
}

}  // namespace
}  // namespace game
