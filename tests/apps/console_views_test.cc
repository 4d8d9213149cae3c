#include "apps/headless_client/console_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/engine/engine_fixture.h"

namespace apps {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Kind = ConsoleViews::DialogAnswer::Kind;

class ConsoleViewsTest : public platform::engine::test::EngineFixture {
 protected:
  // The views go before the host they listen to.
  void TearDown() override {
    views.reset();
    EngineFixture::TearDown();
  }

  ConsoleViews& ViewsWith(DialogMode mode, std::vector<DialogRule> rules) {
    ConsoleViews::Settings settings;
    settings.mode = mode;
    settings.rules = std::move(rules);
    views.emplace(output, std::move(settings), *host);
    return *views;
  }

  std::ostringstream text;
  ConsoleOutput output{text};
  std::optional<ConsoleViews> views;
};

TEST_F(ConsoleViewsTest, TheFirstMatchingRuleAnswersThenTheModeDecides) {
  const std::vector<std::string> slots{"Sign in again", "Support", ""};
  struct Case {
    const char* name;
    DialogMode mode;
    std::vector<DialogRule> rules;
    Kind kind;
    size_t slot;
    std::string command;
    bool problem;
  };
  const std::vector<Case> cases{
      {"slot by number", DialogMode::Fail, {{"ErrorPopup", "", "#2", 3}}, Kind::Slot, 1, "", false},
      {"an empty slot is no answer",
       DialogMode::Script,
       {{"ErrorPopup", "", "#3", 3}},
       Kind::Unanswered,
       0,
       "",
       false},
      {"the text must match",
       DialogMode::First,
       {{"ErrorPopup", "bundle", "#2", 3}},
       Kind::Slot,
       0,
       "",
       false},
      {"the window must match",
       DialogMode::Fail,
       {{"AlertPopup", "", "#1", 3}},
       Kind::Unanswered,
       0,
       "",
       true},
      {"the first match wins",
       DialogMode::Fail,
       {{"ErrorPopup", "bundle", "close", 3}, {"ErrorPopup", "", "wait", 3}},
       Kind::Wait,
       0,
       "",
       false},
      {"a command by name",
       DialogMode::Fail,
       {{"ErrorPopup", "", "OnLike", 3}},
       Kind::Command,
       0,
       "OnLike",
       false},
      {"the close control",
       DialogMode::Fail,
       {{"ErrorPopup", "signing", "close", 3}},
       Kind::Close,
       0,
       "",
       false},
      {"script leaves it open", DialogMode::Script, {}, Kind::Unanswered, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleViews& policy = ViewsWith(c.mode, c.rules);
    const auto answer =
        policy.Answer("ErrorPopup", "Error", "Something went wrong while signing in.", slots);
    EXPECT_EQ(answer.kind, c.kind);
    if (c.kind == Kind::Slot) {
      EXPECT_EQ(answer.slot, c.slot);
    }
    EXPECT_EQ(answer.command, c.command);
    EXPECT_EQ(!policy.Problem().empty(), c.problem) << policy.Problem();
  }
  EXPECT_THAT(text.str(), HasSubstr("client: dialog ErrorPopup \"Error\" / \"Something went wrong "
                                    "while signing in.\" [Sign in again|Support] -> Support\n"));
}

// A rule naming a button the dialog does not show (here without texts, so with no buttons at all)
// is no answer: the console never reports a press of a button that is not there.
TEST_F(ConsoleViewsTest, AButtonNameTheDialogDoesNotShowIsNoAnswer) {
  for (const std::vector<std::string>& slots :
       {std::vector<std::string>{"", "", ""}, std::vector<std::string>{"Later", "", ""}}) {
    SCOPED_TRACE(slots[0]);
    text.str("");
    ConsoleViews& policy = ViewsWith(DialogMode::Fail, {{"native", "", "Accept", 1}});
    const auto answer = policy.Answer("native", "User agreement", "To play, please accept.", slots);
    EXPECT_EQ(answer.kind, Kind::Unanswered);
    EXPECT_THAT(text.str(), HasSubstr("] -> unanswered (no button Accept)\n"));
    EXPECT_THAT(text.str(), Not(HasSubstr("-> Accept")));
    EXPECT_THAT(policy.Problem(), HasSubstr("no button Accept"));
  }
}

TEST_F(ConsoleViewsTest, ARuleUsedUpEndsTheRunAsADialogLoop) {
  ConsoleViews& policy = ViewsWith(DialogMode::First, {{"ErrorPopup", "", "#1", 2}});
  const std::vector<std::string> slots{"Sign in again", "Report", ""};
  EXPECT_EQ(policy.Answer("ErrorPopup", "Error", "x", slots).kind, Kind::Slot);
  EXPECT_EQ(policy.Answer("ErrorPopup", "Error", "x", slots).kind, Kind::Slot);
  EXPECT_TRUE(policy.Problem().empty());
  // The mode does not take over from a matched rule.
  EXPECT_EQ(policy.Answer("ErrorPopup", "Error", "x", slots).kind, Kind::Unanswered);
  EXPECT_THAT(policy.Problem(), HasSubstr("dialog loop"));
}

// A scenario's rule comes after the rules given: a given rule for the same dialog still answers
// it; the same rule added twice is one rule with its own uses.
TEST_F(ConsoleViewsTest, ARuleAddedForTheRunAnswersAfterTheGivenOnes) {
  const std::vector<std::string> slots{"Yes", "No", ""};
  ConsoleViews& run = ViewsWith(DialogMode::Fail, {{"AlertPopup", "keep", "#2", 3}});
  run.AddRule({"AlertPopup", "", "#1", 1});
  run.AddRule({"AlertPopup", "", "#1", 1});
  const auto given = run.Answer("AlertPopup", "Delete", "Do you keep it?", slots);
  EXPECT_EQ(given.kind, Kind::Slot);
  EXPECT_EQ(given.slot, 1u);
  const auto added = run.Answer("AlertPopup", "Delete", "Remove it?", slots);
  EXPECT_EQ(added.kind, Kind::Slot);
  EXPECT_EQ(added.slot, 0u);
  EXPECT_TRUE(run.Problem().empty());
  // One use: the rule was not added twice.
  EXPECT_EQ(run.Answer("AlertPopup", "Delete", "Remove it?", slots).kind, Kind::Unanswered);
  EXPECT_THAT(run.Problem(), HasSubstr("dialog loop"));
}

// A given rule used up leaves the dialog to a rule added later for the run (a restart's second
// agreement), and the loop is reported once that one is used up too.
TEST_F(ConsoleViewsTest, ARuleUsedUpLeavesTheDialogToALaterRuleForTheRun) {
  const std::vector<std::string> slots{"Accept", "Privacy policy", ""};
  ConsoleViews& run = ViewsWith(DialogMode::Fail, {{"native", "", "#1", 1}});
  run.AddRule({"native", "User agreement", "#1", 1});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(run.Answer("native", "User agreement", "Accept?", slots).kind, Kind::Slot) << i;
  }
  EXPECT_TRUE(run.Problem().empty());
  EXPECT_EQ(run.Answer("native", "User agreement", "Accept?", slots).kind, Kind::Unanswered);
  EXPECT_THAT(run.Problem(), HasSubstr("dialog loop: the answer #1 was used 1 times"));
}

TEST_F(ConsoleViewsTest, NativeBoxesAreAnsweredThroughThePluginsResponderWhileTheViewsLive) {
  plugins::ScriptedNativeDialogsPlugin plugin;
  plugin.Initialize();
  std::vector<std::string> clicked;
  // The answer reaches the receiver at the next frame.
  const auto show = [&] {
    plugin.ShowMessageBox("User agreement", "To play, please accept.", {"Accept", "Privacy policy"},
                          false, [&](const std::string& button) { clicked.push_back(button); });
    RunFrame();
  };
  ViewsWith(DialogMode::Fail, {{"native", "accept", "#1", 1}});
  // A scripted answer goes first; the responder answers only an empty script.
  plugin.Answer("Privacy policy");
  show();
  show();
  EXPECT_EQ(clicked, (std::vector<std::string>{"Privacy policy", "Accept"}));
  EXPECT_THAT(text.str(), HasSubstr("client: dialog native \"User agreement\" / \"To play, please "
                                    "accept.\" [Accept|Privacy policy] -> Accept\n"));
  views.reset();
  show();
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(ConsoleViewsTest, TheLoadingBarPrintsAtEachNewLabelItemsOrTenthAndTheSceneOnlyOnceOpened) {
  ConsoleViews& loading = ViewsWith(DialogMode::Fail, {});
  loading.LoadingLine(0.5, "Loading", "");  // before the form opened: nothing
  loading.LoadingOpened();
  loading.LoadingLine(1.0 / 18, "Loading", "");
  loading.LoadingLine(1.0 / 18, "Loading", "");         // unchanged
  loading.LoadingLine(3.0 / 18, "Authenticating", "");  // label
  loading.LoadingLine(3.5 / 18, "Authenticating", "");  // same tenth
  loading.LoadingLine(6.0 / 18, "Downloading bundles", "0 / 2");
  loading.LoadingLine(7.0 / 18, "Downloading bundles", "1 / 2");  // items
  loading.LoadingLine(7.5 / 18, "Downloading bundles", "1 / 2");  // 41.7 %: the fifth tenth
  EXPECT_FALSE(loading.Loaded());
  loading.LoadingRequestedScene();
  EXPECT_TRUE(loading.Loaded());
  // A form closed before any scene loaded (a stop) is no first scene.
  loading.LoadingClosed();
  EXPECT_FALSE(loading.FirstSceneOpened());
  std::vector<std::string> lines;
  for (const std::string& line : output.Lines()) {
    if (!line.starts_with("loaded after ")) lines.push_back(line);
  }
  EXPECT_THAT(lines,
              ::testing::ElementsAre("loading   5.6%  Loading", "loading  16.7%  Authenticating",
                                     "loading  33.3%  Downloading bundles  0 / 2",
                                     "loading  38.9%  Downloading bundles  1 / 2",
                                     "loading  41.7%  Downloading bundles  1 / 2"));
  EXPECT_THAT(output.Lines().back(), ::testing::StartsWith("loaded after 0 frames, "));

  // The next start's form: the scene loads after the request, then the form closes.
  loading.LoadingOpened();
  EXPECT_FALSE(loading.Loaded());
  loading.LoadingRequestedScene();
  host->Scenes().RegisterScene("user_sector", [](platform::engine::Scene&) {});
  host->Scenes().LoadSceneAsync("user_sector", platform::engine::LoadSceneMode::Single);
  RunFrame();
  loading.LoadingClosed();
  EXPECT_TRUE(loading.FirstSceneOpened());
  EXPECT_EQ(loading.OpenedScene(), "user_sector");
  EXPECT_THAT(text.str(), HasSubstr("client: first scene user_sector after "));
  EXPECT_THAT(text.str(),
              ::testing::ContainsRegex(
                  "client: timing [0-9]+ ms total: start [0-9]+, scene [0-9]+, frames 1"));
}

// The timing line of a start counts from that start's beginning: the first from the process's
// (a day before here), a restart's from its own.
TEST_F(ConsoleViewsTest, EachStartsTimingCountsFromItsOwnBeginningTheFirstFromTheProcesss) {
  constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;
  ConsoleViews::Settings settings;
  settings.processStart = std::chrono::steady_clock::now() - std::chrono::milliseconds(kDayMs);
  views.emplace(output, std::move(settings), *host);
  host->Scenes().RegisterScene("user_sector", [](platform::engine::Scene&) {});
  // The total and the start figure of each timing line, in the order printed.
  const auto timings = [&] {
    std::vector<std::pair<int64_t, int64_t>> figures;
    for (const std::string& line : output.Lines()) {
      long long total = 0;
      long long start = 0;
      if (std::sscanf(line.c_str(), "timing %lld ms total: start %lld", &total, &start) == 2) {
        figures.emplace_back(total, start);
      }
    }
    return figures;
  };
  for (int run = 0; run < 2; ++run) {
    views->StartBegan();
    views->LoadingOpened();
    views->LoadingRequestedScene();
    host->Scenes().LoadSceneAsync("user_sector", platform::engine::LoadSceneMode::Single);
    RunFrame();
    views->LoadingClosed();
  }
  const auto figures = timings();
  ASSERT_EQ(figures.size(), 2u) << text.str();
  EXPECT_GE(figures[0].first, kDayMs);
  EXPECT_GE(figures[0].second, kDayMs);
  EXPECT_LT(figures[1].first, kDayMs);
  EXPECT_LT(figures[1].second, kDayMs);
}

// On a terminal each bar line overwrites the last until another line (or the end) follows; the
// recorded lines are the same either way.
TEST(ConsoleOutputBarTest, ATerminalRewritesTheBarLineInPlaceUntilAnotherLineFollows) {
  for (const bool terminal : {false, true}) {
    std::ostringstream out;
    {
      ConsoleOutput console(out, terminal);
      console.Bar("loading   5.6%  Loading");
      console.Bar("loading  16.7%  Authenticating");
      console.Status("dialog AlertPopup");
      console.Bar("loading  33.3%  Signing in");
      EXPECT_THAT(console.Lines(), ::testing::ElementsAre(
                                       "loading   5.6%  Loading", "loading  16.7%  Authenticating",
                                       "dialog AlertPopup", "loading  33.3%  Signing in"));
    }
    const std::string expected = terminal ? "\rclient: loading   5.6%  Loading\x1b[K"
                                            "\rclient: loading  16.7%  Authenticating\x1b[K\n"
                                            "client: dialog AlertPopup\n"
                                            "\rclient: loading  33.3%  Signing in\x1b[K\n"
                                          : "client: loading   5.6%  Loading\n"
                                            "client: loading  16.7%  Authenticating\n"
                                            "client: dialog AlertPopup\n"
                                            "client: loading  33.3%  Signing in\n";
    EXPECT_EQ(out.str(), expected) << "terminal " << terminal;
  }
}

}  // namespace
}  // namespace apps
