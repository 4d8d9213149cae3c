// The main quest window over a signed-in player: the tab strip's rules, counts and marks, the tab
// reports of an opening and a click, the challenge chest opened by the window once per reason,
// and the premium popup the closing offers.

#include "game/view_models/modules/main_quest/main_quest_view_model.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/commands/open_chest_cmd.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "game/view_models/modules/main_quest/navigation/premium_program_popup_navigation.h"
#include "json/json_main.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_firebase_service.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using OpenNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, void>,
                                               FamilyCmdOutput<UserCmdFamily, OpenChestOut>>;

// Times in the test data are written as offsets from this value, so that pauses and ages come out
// the same on each run.
constexpr int64_t kStartMs = 1767225600000;  // the fixture's clock
constexpr int64_t kDayMs = 86400000;

// Chests of 30 then 50 points; the paid program of three steps of 1, 2 and 5 days played; the
// weekly program; the premium offer types 58 and 60 (status offers) and 12 (not one); three
// premium showings at most.
constexpr std::string_view kWindowStatics =
    R"({"ch":{"ip":{"e":[{"i":1,"p":30,"r":1}]},"rp":{"e":[{"i":1000,"p":50,"r":1}]}},)"
    R"("lp":{"t":[{"i":3,"s":[{"d":{"x":1}},{"d":{"x":2}},{"d":{"x":5}}]},{"i":4,"r":[{"i":1}]}]},)"
    R"("t":{"i":[{"i":58,"r":{"s":{"e":[]}}},{"i":60,"r":{"s":{"e":[]}}},{"i":12}],"u":3},)"
    R"("sc":{"c":18000000000,"m":3}})";

// 11 a completed craft challenge, 12 a completed build challenge, 13 a craft challenge in progress.
constexpr std::string_view kCompletedCraft =
    R"({"i":11,"t":1,"c":{"g":{"i":[{"t":10,"r":1,"c":1}]}}})";
constexpr std::string_view kCompletedBuild =
    R"({"i":12,"t":2,"b":{"g":{"o":[{"t":50027,"b":true}]}}})";
// Differs from the completed craft challenge in its id and in asking for 3 where 1 is counted;
// there 1 is asked and 1 counted.
constexpr std::string_view kCraftInProgress =
    R"({"i":13,"t":1,"c":{"g":{"i":[{"t":10,"r":3,"c":1}]}}})";

// Signs a player in from small JSON pieces, opens the window on a chosen tab and keeps each chest
// request unanswered in a list until the test answers it. That lets a test look at the window
// while a request is still running. Changes to the player go through the model's edit and its
// change signal, and what the window did is read back from the recorded screens, popups and forms.
class MainQuestWindowTest : public test::SocialScreensFixture {
 protected:
  using Adjust = std::function<void(UserGameData&)>;

  // The base set-up comes first, as the factory and the static data store used below belong to it.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    // Chest openings are recorded in `opens`; any other request fails the test by name, so a
    // window that starts sending something new is noticed.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, opens)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
    statics->Set(test::ReadStaticData(kWindowStatics));
  }
  void TearDown() override {
    // Requests still running are refused before the window goes, so none is left waiting when the
    // services shut down. Those already answered are skipped by Refuse.
    for (size_t i = 0; i < opens.size(); ++i) Refuse(i);
    if (window) window->Disable();
    window.reset();
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  // The settings switched on, a player of 20 challenge points with the challenges given, one
  // session chest given a day ago, then `adjust`.
  void SignInWith(const std::vector<std::string_view>& challenges, const Adjust& adjust = {}) {
    // All switches start on. A test that needs others calls PutSettings again after signing in and
    // before opening the window.
    PutSettings(true, true, true, true);
    std::string list;
    for (const auto c : challenges) list += (list.empty() ? "" : ",") + std::string(c);
    auto data = std::make_shared<UserGameData>();
    // With 20 points the player is 10 short of the first chest's 30, so no chest is due until a
    // test raises the points.
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(
        R"({"n":20,"p":20,"e":{"r":0,"i":1},"c":[)" + list + "]}");
    data->SessionChestsData = json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(
        R"({"g":1,"s":)" + std::to_string(kStartMs - kDayMs) + "}");
    data->OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(R"({"o":[]})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    // A fixed seed keeps the random draws equal from run to run.
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    // Runs after the defaults are filled in, so it can replace any of them, and before the
    // sign-in, so the model starts with the result. An empty function is skipped.
    if (adjust) adjust(*data);
    // A plain pointer that owns nothing. SetPoints writes through it, so it is renewed at each
    // sign-in and must not be used after that player's data is gone.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }

  // Puts a new object for each of the three settings. The weekly switch sits in the same object as
  // the paid one, and the daily challenges flag is on in all cases.
  void PutSettings(bool challenges, bool paid, bool weekly, bool sessionChests) {
    auto settings = core::PullRequired<ServerSettingsService>();
    auto challengesOn = std::make_shared<ChallengesSettings>();
    challengesOn->Enabled = challenges;
    challengesOn->NewDailyChallengesEnabled = true;
    settings->Put(challengesOn);
    auto loyalty = std::make_shared<LoyaltyProgramSettings>();
    loyalty->Enabled = paid;
    loyalty->NewWeeklyProgramEnabled = weekly;
    settings->Put(loyalty);
    auto chests = std::make_shared<SessionChestsSettings>();
    chests->Enabled = sessionChests;
    settings->Put(chests);
  }

  static Adjust Programs(const std::string& json) {
    // The text is captured by value because callers pass temporaries, while the returned function
    // runs later, during the sign-in.
    return [json](UserGameData& data) {
      data.LoyaltyProgramData = json::FromJsonStr<std::shared_ptr<UserLoyaltyProgramData>>(json);
    };
  }

  // Overwrites `window` without disabling the earlier one, so tests that open in a loop disable
  // and reset it first.
  void Open(MainQuestFormTabs tab) {
    auto navigation = std::make_shared<MainQuestFormNavigation>(tab);
    navigation->Open();
    Frame();
    window = std::make_shared<MainQuestViewModel>();
    window->SetNavigation(navigation);
    window->Enable();
    Frame();
  }

  std::vector<int32_t> TabIds() const {
    std::vector<int32_t> ids;
    for (const auto& tab : window->Tabs) ids.push_back(tab->Id());
    return ids;
  }
  // Gives null for a tab that is not in the strip. The table test relies on this to skip marks of
  // absent tabs; the tests that use the result directly need the tab to be shown.
  std::shared_ptr<TabButtonViewModel> Tab(MainQuestFormTabs id) const {
    for (const auto& tab : window->Tabs) {
      if (tab->Id() == static_cast<int32_t>(id)) return tab;
    }
    return nullptr;
  }

  // The opening's request answered with a fault, unless it is answered already.
  void Refuse(size_t i) {
    auto& network = *opens.at(i);
    // An empty input marks a request as answered, and an empty call list means it was never
    // started; neither can be refused. This lets TearDown go over the whole list.
    if (!network.input || network.calls.empty()) return;
    network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network.Finished();
    network.input.reset();  // answered
  }

  void SetPoints(int32_t points) {
    // Writing the field alone tells nobody, so the change signal is queued in the same edit and
    // the frame afterwards delivers it to the window.
    Edit([this, points](CompositeModel& model) {
      player->ChallengesData->Points = points;
      model.User().Challenges()->OnChanged.Enqueue();
    });
    Frame();
  }
  // Sends the change signal with the data untouched, to show what a refresh does by itself.
  void RefreshWindow() {
    Edit([](CompositeModel& model) { model.User().Challenges()->OnChanged.Enqueue(); });
    Frame();
  }
  // The tabs reported as screens (the window's own screen left out).
  std::vector<std::string> TabReports() const {
    std::vector<std::string> tabs;
    for (const auto& screen : analytics->Screens()) {
      if (screen != "MainQuestForm") tabs.push_back(screen);
    }
    return tabs;
  }
  // The popups opened so far, by window name.
  std::vector<std::string> OpenedPopups() const {
    std::vector<std::string> names;
    // The records pile up over the whole test, so loops compare the list's size before and after.
    for (const auto& record : popups->Records()) {
      if (record.op == "Open") names.push_back(record.name);
    }
    return names;
  }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  std::shared_ptr<test_support::RecordingFirebaseService> analytics =
      std::make_shared<test_support::RecordingFirebaseService>();
  // In the order the requests were made, so an index names the first, second and later chest
  // openings.
  std::vector<std::shared_ptr<OpenNetwork>> opens;
  std::shared_ptr<MainQuestViewModel> window;
  UserGameData* player = nullptr;

 private:
  // The slots stand after the services they take: members are initialised in order of declaration,
  // so `forms` and `analytics` already exist here, and the slots are destroyed before them.
  core::test::ScopedService<core::IFormService> _formsSlot{forms};
  core::test::ScopedService<core::IFirebaseService> _analyticsSlot{analytics};
  core::test::ScopedService<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

constexpr auto kChallenge = static_cast<int32_t>(MainQuestFormTabs::ChallengeForm);
constexpr auto kLoyalty = static_cast<int32_t>(MainQuestFormTabs::LoyaltyForm);
constexpr auto kSessions = static_cast<int32_t>(MainQuestFormTabs::SessionChests);
constexpr auto kPremium = static_cast<int32_t>(MainQuestFormTabs::PremiumForm);

TEST_F(MainQuestWindowTest, TheStripShowsTheTabsThePlayersStateAllowsWithTheirCountsAndMarks) {
  // Weekly program: 3 days counted, 1 claimed. Paid program: 2 days played, step 0 taken.
  const std::string weekly = R"({"t":4,"a":{"i":1,"t":[0],"d":{"a":3}}})";
  // Of the steps at 1, 2 and 5 days, 2 days played meet two; less the one taken, that leaves 1.
  // The weekly program leaves 3 - 1 = 2. With both on, the tab shows 2 and not the sum of 3.
  const std::string paid = R"({"t":3,"s":[0],"d":{"d":2}})";
  struct Case {
    const char* name;
    std::vector<std::string_view> challenges;
    std::array<bool, 4> switches;  // challenges, paid, weekly, session chests
    Adjust adjust;
    std::vector<int32_t> tabs;
    // The count and the marks are compared only when their tab is in the strip; for absent tabs
    // the values are fillers.
    int32_t loyaltyCount;
    bool challengeMark, loyaltyMark, sessionMark;
  };
  const std::vector<Case> cases = {
      {"everything off", {}, {false, false, false, false}, {}, {}, 0, false, false, false},
      {"a completed craft challenge and a session chest never given",
       {kCompletedCraft},
       {true, false, false, true},
       [](UserGameData& data) {
         // Replaces the default data, whose last chest was given a day ago, with data that has no
         // such time, so no pause can hold the mark back.
         data.SessionChestsData =
             json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(R"({"g":1})");
       },
       {kChallenge, kSessions},
       0,
       true,
       false,
       true},
      {"away from home a completed build challenge alone marks nothing; the last chest's pause "
       "runs",
       {kCompletedBuild, kCraftInProgress},
       {true, false, false, true},
       {},
       {kChallenge, kSessions},
       0,
       false,
       false,
       false},
      {"a claimed challenge leaves nothing to mark",
       {R"({"i":11,"t":1,"r":true,"c":{"g":{"i":[{"t":10,"r":1,"c":1}]}}})"},
       {true, false, false, false},
       {},
       {kChallenge},
       0,
       false,
       false,
       false},
      {"the weekly count is its counted days less its claims",
       {},
       {false, true, true, false},
       Programs(R"({"l":{"4":)" + weekly + R"(,"3":)" + paid + "}}"),
       {kLoyalty},
       2,
       false,
       true,
       false},
      {"the paid count is its met steps less its taken ones",
       {},
       {false, true, false, false},
       Programs(R"({"l":{"3":)" + paid + "}}"),
       {kLoyalty},
       1,
       false,
       true,
       false},
      {"a switched-on program the player lacks shows no tab",
       {},
       {false, false, true, false},
       Programs(R"({"l":{"3":)" + paid + "}}"),
       {},
       0,
       false,
       false,
       false},
      {"claims beyond the counted days give a negative count and no mark",
       {},
       {false, false, true, false},
       Programs(R"({"l":{"4":{"t":4,"a":{"i":1,"t":[0,1,2],"d":{"a":1}}}}})"),
       {kLoyalty},
       -2,
       false,
       false,
       false},
      {"a chest present at the daily limit marks nothing",
       {},
       {false, false, false, true},
       [](UserGameData& data) {
         // The 3 given equals the limit of 3 in the static data, and that outweighs the chest
         // being present.
         data.SessionChestsData = json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(
             R"({"c":{"p":[{"p":{}}]},"g":3})");
       },
       {kSessions},
       0,
       false,
       false,
       false},
      {"a chest present marks the tab",
       {},
       {false, false, false, true},
       [](UserGameData& data) {
         // The last chest was given at this very moment, so its pause has only begun; the chest
         // that is present marks the tab all the same.
         data.SessionChestsData = json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(
             R"({"c":{"p":[{"p":{}}]},"g":1,"s":)" + std::to_string(kStartMs) + "}");
       },
       {kSessions},
       0,
       false,
       false,
       true},
      {"a status offer held shows the premium tab; another offer does not",
       {},
       {false, false, false, false},
       [](UserGameData& data) {
         // All four switches are off here, so the premium tab depends on the offers held and not
         // on a switch.
         data.OffersData =
             json::FromJsonStr<std::shared_ptr<UserOffersData>>(R"({"o":[{"i":12},{"i":58}]})");
       },
       {kPremium},
       0,
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWith(c.challenges, c.adjust);
    // Narrows the switches that SignInWith has just turned on; it has to come before Open for the
    // strip to be built from them.
    PutSettings(c.switches[0], c.switches[1], c.switches[2], c.switches[3]);
    // The same tab is asked for in each case, even where it is not shown, as the strip's contents
    // do not depend on it.
    Open(MainQuestFormTabs::LoyaltyForm);
    EXPECT_EQ(TabIds(), c.tabs);
    if (const auto tab = Tab(MainQuestFormTabs::ChallengeForm)) {
      EXPECT_EQ(tab->HasReward.Value(), c.challengeMark);
    }
    if (const auto tab = Tab(MainQuestFormTabs::LoyaltyForm)) {
      EXPECT_EQ(tab->Count.Value(), c.loyaltyCount);
      EXPECT_EQ(tab->ShowMark.Value(), c.loyaltyMark);
    }
    if (const auto tab = Tab(MainQuestFormTabs::SessionChests)) {
      EXPECT_EQ(tab->HasReward.Value(), c.sessionMark);
    }
    window->Disable();
    window.reset();
  }
}

TEST_F(MainQuestWindowTest, AnOpeningReportsItsTabTwiceAndAClickOnceWhileRefreshesReportNothing) {
  // The weekly switch is on but the player has only the paid program, which is why
  // WeeklyLoyaltyEnabled is expected to be false below.
  SignInWith({kCraftInProgress}, Programs(R"({"l":{"3":{"t":3,"d":{"d":2}}}})"));
  Open(MainQuestFormTabs::LoyaltyForm);
  EXPECT_EQ(TabReports(), (std::vector<std::string>{"LoyaltyForm", "LoyaltyForm"}))
      << "once as its button selects itself, once at the end of the opening";
  EXPECT_EQ(window->SelectedTabIndex.Value(), kLoyalty);
  EXPECT_TRUE(Tab(MainQuestFormTabs::LoyaltyForm)->TabSelected.Value());
  EXPECT_FALSE(window->WeeklyLoyaltyEnabled.Value()) << "the player has no weekly program";
  EXPECT_TRUE(window->DailyChallengesEnable.Value());

  RefreshWindow();
  EXPECT_EQ(TabReports().size(), 2u);

  Tab(MainQuestFormTabs::ChallengeForm)->OnTabClick();
  // No frame runs between the click and this check: the report is made during the click itself.
  EXPECT_EQ(TabReports(),
            (std::vector<std::string>{"LoyaltyForm", "LoyaltyForm", "ChallengeForm"}));
  EXPECT_EQ(window->SelectedTabIndex.Value(), kChallenge);
  EXPECT_FALSE(Tab(MainQuestFormTabs::LoyaltyForm)->TabSelected.Value());
  Tab(MainQuestFormTabs::ChallengeForm)->OnTabClick();
  EXPECT_EQ(TabReports().size(), 3u) << "a click on the selected tab changes nothing";

  // The window opened again at the tab it showed last, over the buttons of the last opening.
  window->Disable();
  // The same view model is used again, so its challenge button is still selected from before. The
  // two reports still come, taking the count from 3 to 5.
  window->SetNavigation(
      std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm));
  window->Enable();
  Frame();
  EXPECT_EQ(TabReports().size(), 5u) << "every opening reports its tab twice";
  EXPECT_TRUE(Tab(MainQuestFormTabs::ChallengeForm)->TabSelected.Value());
}

TEST_F(MainQuestWindowTest, ATabAskedForThatIsNotShownLeavesNoneSelectedAndKeepsTheIndex) {
  // All switches are on, but the player has no program data and holds no offer, so neither the
  // loyalty nor the premium tab appears.
  SignInWith({kCraftInProgress});
  Open(MainQuestFormTabs::PremiumForm);
  EXPECT_EQ(TabIds(), (std::vector<int32_t>{kChallenge, kSessions}));
  EXPECT_EQ(window->SelectedTabIndex.Value(), kPremium);
  for (const auto& tab : window->Tabs) EXPECT_FALSE(tab->TabSelected.Value());
  EXPECT_TRUE(TabReports().empty());
}

TEST_F(MainQuestWindowTest, TheChestIsAskedForOncePerReasonWhileTheChallengeTabShows) {
  SignInWith({kCraftInProgress});
  // The player has no program, so the strip has no loyalty button, yet the index still points
  // there. That is enough for the challenge tab to count as not showing.
  Open(MainQuestFormTabs::LoyaltyForm);
  // 30 points are exactly what the first chest costs, so from here only the tab holds the request
  // back.
  SetPoints(30);
  EXPECT_TRUE(opens.empty()) << "not while another tab shows";

  Tab(MainQuestFormTabs::ChallengeForm)->OnTabClick();
  Frame();
  // Stops the test on a wrong count, since the next line reads the first request.
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0]->input->ServerMethod, "Challenges.OpenChest");
  RefreshWindow();
  EXPECT_EQ(opens.size(), 1u) << "no second opening while one runs";

  Refuse(0);
  Frame();
  // The refusal leaves the points at 30, so the chest is still due. Two refreshes show that the
  // window remembers the points it last asked for.
  RefreshWindow();
  RefreshWindow();
  EXPECT_EQ(opens.size(), 1u) << "a refused chest is not asked for again for the same points";

  // Any change makes a new reason: 31 differs from the refused 30 and still covers the chest.
  SetPoints(31);
  ASSERT_EQ(opens.size(), 2u) << "the points changed";
  UserResponseDto<OpenChestOut> reply;
  reply.UserRevision = 5;
  reply.Value = *json::FromJsonStr<OpenChestOut>(R"({"p":{},"r":{}})");
  // The answer is given first and the request finished after it. Clearing the input then marks it
  // as answered, so TearDown does not refuse it.
  opens[1]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, OpenChestOut>>(reply));
  opens[1]->Finished();
  opens[1]->input.reset();
  Frame();
  Frame();
  // The chest took 30 of the 31 points. The repeating chest costs 50, so the 1 left over asks for
  // nothing more.
  EXPECT_EQ(opens.size(), 2u) << "1 point left of the next chest's 50";
  {
    // The inner block lets the read guard go before the fixture is taken down. The cast picks the
    // read-only interface whose Read is wanted.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    EXPECT_EQ(guard.Model()->User().Challenges()->Points(), 1);
  }
}

TEST_F(MainQuestWindowTest, ClosingOffersThePremiumPopupOnlyWhenEveryRuleAllows) {
  struct Case {
    const char* name;
    Adjust adjust;
    bool opens;
  };
  // Builds a change that sets the time of the last showing and the number of showings. Both are
  // captured by value, as the function runs after this call has returned.
  const auto shown = [](int64_t atMs, int32_t count) {
    return [=](UserGameData& data) {
      data.OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(
          R"({"o":[],"d":)" + std::to_string(atMs) + R"(,"s":)" + std::to_string(count) + "}");
    };
  };
  const std::vector<Case> cases = {
      {"never shown, a chest given before", {}, true},
      {"shown two days ago, a chest given since", shown(kStartMs - 2 * kDayMs, 1), true},
      {"the showings used up", shown(kStartMs - 2 * kDayMs, 3), false},
      {"shown less than a day ago", shown(kStartMs - kDayMs / 2, 1), false},
      {"no chest given since the last showing",
       [shown](UserGameData& data) {
         shown(kStartMs - 2 * kDayMs, 1)(data);
         // Chest and showing get the same time, two days back. An equal time does not count as
         // since, so the chest has to be later than the showing.
         data.SessionChestsData->LastGivenTime =
             base::DateTime::FromUnixTimeMilliseconds(kStartMs - 2 * kDayMs);
       },
       false},
      {"no session chest ever given",
       [](UserGameData& data) {
         data.SessionChestsData =
             json::FromJsonStr<std::shared_ptr<UserSessionChestsData>>(R"({"g":0})");
       },
       false},
      {"a session chest waits",
       [](UserGameData& data) {
         data.SessionChestsData->Current = std::make_shared<SessionChest>();
       },
       false},
      {"the ultra premium held",
       [](UserGameData& data) {
         data.BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
             R"({"b":[],"o":[{"i":1,"t":60}]})");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWith({kCraftInProgress}, c.adjust);
    // Popups of earlier cases are still in the records, so only the growth during this case
    // counts.
    const size_t before = OpenedPopups().size();
    // The player keeps 20 points and another tab is open, so no chest request gets in the way of
    // the showing.
    Open(MainQuestFormTabs::SessionChests);
    window->Close();
    Frame();
    Frame();
    const auto names = OpenedPopups();
    EXPECT_EQ(names.size() - before, c.opens ? 1u : 0u);
    // The size is checked again because a failed EXPECT goes on, and back() on an empty list would
    // be undefined.
    if (c.opens && names.size() > before) {
      EXPECT_EQ(names.back(), "PremiumProgramPopup");
    }
    if (c.opens) {
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      // Without a change the count goes from 0 to 1. The one changed case that opens the popup
      // starts at 1 showing and ends at 2, hence the added 1.
      EXPECT_EQ(guard.Model()->User().Offers()->UltraShows(), 1 + (c.adjust ? 1 : 0))
          << "the showing is counted";
    }
    window->Disable();
    window.reset();
  }
}

// Covers both ends of a queue: the showing waits behind a chest request, and the window is
// destroyed before that request is answered. An answer lets the showing run and be counted; a
// refusal drops it, so no popup opens and the count stays at 0.
TEST_F(MainQuestWindowTest, AShowingFinishingAfterTheWindowIsGoneOpensOnlyItsOwnPopup) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "the request before it answered" : "the request before it refused");
    SignInWith({kCraftInProgress});
    Open(MainQuestFormTabs::ChallengeForm);
    SetPoints(30);
    ASSERT_EQ(opens.size(), 1u);
    // Both counts are taken before the closing, so the closing and the later answer can be told
    // apart.
    const size_t popupsBefore = OpenedPopups().size();
    const size_t formsBefore = forms->Records().size();
    // The showing waits behind the chest's request, still under way when the window closes.
    window->Close();
    Frame();
    const std::weak_ptr<MainQuestViewModel> gone = window;
    window->Disable();
    window.reset();
    // Were the queued showing to hold the window, the checks below would no longer be about a
    // window that is gone, so the test stops here.
    ASSERT_TRUE(gone.expired()) << "the showing under way keeps no hold of the window";
    // Taken after the closing and before the answer; an equal count at the end proves that the
    // late showing did not touch the forms.
    const size_t formsClosed = forms->Records().size();
    EXPECT_EQ(OpenedPopups().size(), popupsBefore) << "nothing shown before the showing ran";
    if (succeeds) {
      UserResponseDto<OpenChestOut> reply;
      reply.UserRevision = 5;
      reply.Value = *json::FromJsonStr<OpenChestOut>(R"({"p":{},"r":{}})");
      opens[0]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, OpenChestOut>>(reply));
      opens[0]->Finished();
      opens[0]->input.reset();
    } else {
      Refuse(0);
    }
    Frame();
    Frame();
    const auto names = OpenedPopups();
    ASSERT_EQ(names.size() - popupsBefore, succeeds ? 1u : 0u);
    if (succeeds) {
      EXPECT_EQ(names.back(), "PremiumProgramPopup") << "through its own request";
    }
    EXPECT_GT(formsClosed, formsBefore) << "the window's form was closed";
    EXPECT_EQ(forms->Records().size(), formsClosed) << "the closed window's form is left alone";
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    EXPECT_EQ(guard.Model()->User().Offers()->UltraShows(), succeeds ? 1 : 0);
    // Empties the list so that the next round's request is again number 0 and the check for
    // exactly one holds.
    opens.clear();
  }
}

TEST_F(MainQuestWindowTest, AWindowClosedByItsRequestAloneOffersNothing) {
  SignInWith({kCraftInProgress});
  Open(MainQuestFormTabs::ChallengeForm);
  // Closes the navigation directly and so passes by the window's own Close. The same default
  // player does get the popup when Close is used, so the missing popup is due to the way of
  // closing alone.
  window->Navigation()->Close();
  Frame();
  Frame();
  EXPECT_TRUE(OpenedPopups().empty());
}

}  // namespace
}  // namespace game
