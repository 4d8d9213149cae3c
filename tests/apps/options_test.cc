/*
 * Checks how command-line arguments become the client's options, and how bad ones are refused.
 * Nearly every test passes a short argument list through one helper and compares the resulting
 * fields, first with nothing given to fix the defaults, then with values. Refusals arrive as an
 * exception that carries the option's name and a reason, and the last test walks a table of them.
 * Many tests also look for their option in the usage text, so the help and the parser have to be
 * changed together.
 */
#include "apps/headless_client/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apps {
namespace {

// The second argument is the application version; the run scenario test expects it back unchanged
// in the options.
ClientOptions ParseArgs(const std::vector<std::string>& args) { return ParseOptions(args, "1.89"); }

// Without the option the parsed folder stays empty, and the folder beside the program comes from a
// separate call. The expected path is built from the /proc/self/exe link, so this test needs
// Linux's proc file system; read_symlink throws where the link is absent.
TEST(OptionsTest, TheResourcesFolderIsGivenOrBesideTheProgram) {
  EXPECT_EQ(ParseArgs({"--resources", "res"}).resourcesDir, "res");
  EXPECT_EQ(ParseArgs({}).resourcesDir, "");
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(DefaultResourcesDir(), (program.parent_path() / "resources").string());
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--resources DIR"));
}

TEST(OptionsTest, TheRunScenarioParses) {
  // An option that may repeat, such as --at, adds an entry each time and keeps the order given.
  // Its value splits at the colon, then at the equals sign: "100:pause=2" gives frame 100, the
  // pause action and 2.0 seconds.
  auto options = ParseArgs({"--data-dir", "build/run-data", "--frames", "150", "--at", "50:restart",
                            "--at", "100:pause=2", "--fixed-step", "--log-level", "warn"});
  EXPECT_EQ(options.dataDir, "build/run-data");
  EXPECT_EQ(options.frames, 150u);
  EXPECT_TRUE(options.fixedStep);
  EXPECT_EQ(options.logLevel, LogLevel::Warn);
  EXPECT_EQ(options.appVersion, "1.89");
  ASSERT_EQ(options.actions.size(), 2u);
  EXPECT_EQ(options.actions[0].kind, ScriptedAction::Kind::Restart);
  EXPECT_EQ(options.actions[0].frame, 50u);
  EXPECT_EQ(options.actions[1].kind, ScriptedAction::Kind::Pause);
  EXPECT_EQ(options.actions[1].pauseSeconds, 2.0);
}

// A new target needs its word in the parser, its enum value and its entry in the usage text. The
// words are matched whole, so "loaded" and "scene-loaded" give different targets.
TEST(OptionsTest, UntilTakesEachTargetTheUsageNames) {
  EXPECT_EQ(ParseArgs({}).until, UntilTarget::None);
  EXPECT_EQ(ParseArgs({"--until", "loop"}).until, UntilTarget::Loop);
  EXPECT_EQ(ParseArgs({"--until", "signed-in"}).until, UntilTarget::SignedIn);
  EXPECT_EQ(ParseArgs({"--until", "loaded"}).until, UntilTarget::Loaded);
  EXPECT_EQ(ParseArgs({"--until", "scene-loaded"}).until, UntilTarget::SceneLoaded);
  EXPECT_EQ(ParseArgs({"--until", "model-synced"}).until, UntilTarget::ModelSynced);
  EXPECT_EQ(ParseArgs({"--until", "economy"}).until, UntilTarget::Economy);
  EXPECT_EQ(ParseArgs({"--until", "social"}).until, UntilTarget::Social);
  EXPECT_EQ(ParseArgs({"--until", "quests"}).until, UntilTarget::Quests);
  EXPECT_EQ(ParseArgs({"--until", "inventory"}).until, UntilTarget::Inventory);
  EXPECT_EQ(ParseArgs({"--until", "crafting"}).until, UntilTarget::Crafting);
  EXPECT_EQ(ParseArgs({"--until", "map"}).until, UntilTarget::Map);
  EXPECT_EQ(ParseArgs({"--until", "hud"}).until, UntilTarget::Hud);
  EXPECT_EQ(ParseArgs({"--until", "settings"}).until, UntilTarget::Settings);
  EXPECT_EQ(ParseArgs({"--until", "quest-screens"}).until, UntilTarget::QuestScreens);
  EXPECT_EQ(ParseArgs({"--until", "social-screens"}).until, UntilTarget::SocialScreens);
  EXPECT_EQ(ParseArgs({"--until", "bank"}).until, UntilTarget::Bank);
  EXPECT_EQ(ParseArgs({"--until", "raid"}).until, UntilTarget::Raid);
  EXPECT_EQ(ParseArgs({}).authUrl, "");  // the embedded local server
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("signed-in"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("loaded (the loading screen requested"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("scene-loaded (the first scene opened"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("economy (the economy scenario's steps"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("map (the map scenario's steps on"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("hud (the hud scenario's steps on"));
  // The newline and the indent belong to the expected text, so rewrapping the usage breaks this
  // check and the similar ones below even when no word changes.
  EXPECT_THAT(
      UsageText(),
      ::testing::HasSubstr("settings (the\n                          settings scenario's steps"));
  EXPECT_THAT(UsageText(),
              ::testing::HasSubstr("quest-screens (the quest\n                          screens"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("social-screens (the social screens scenario's"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr(
                               ", quest-screens (the quest\n                          screens"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr(
                               "or\n                          bank (the bank scenario's steps"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr(
                               "or\n                          raid (the raid scenario's steps"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("social\n                          (the social"));
}

// The admin target opens the developers' tools: only a developer build takes it, and a default
// build says why it refuses (the program exits 2 on an option error).
TEST(OptionsTest, TheAdminTargetNeedsADeveloperBuild) {
  // Checked before the branch because the usage mentions the admin target in both kinds of build.
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("in a developer build also admin"));
  if (IsDeveloperBuild()) {
    EXPECT_EQ(ParseArgs({"--until", "admin"}).until, UntilTarget::Admin);
    return;
  }
  // A try block is used instead of EXPECT_THROW because the option and the reason are read from
  // the caught exception. If nothing is thrown, ADD_FAILURE reports it.
  try {
    ParseArgs({"--until", "admin"});
    ADD_FAILURE() << "a default build took --until admin";
  } catch (const OptionError& error) {
    EXPECT_EQ(error.Option(), "--until");
    EXPECT_EQ(error.Reason(), "the target \"admin\" needs a developer build");
  }
}

// The script names are lower case and matched exactly: "watch" is among the expected values, while
// "Watch" is refused in the table of bad options.
TEST(OptionsTest, TheAdVideoScriptIsWatchUnlessGiven) {
  EXPECT_EQ(ParseArgs({}).adVideo, platform::ads::AdVideoScript::Watch);
  EXPECT_EQ(ParseArgs({"--ad-video", "close"}).adVideo, platform::ads::AdVideoScript::Close);
  EXPECT_EQ(ParseArgs({"--ad-video", "no-fill"}).adVideo, platform::ads::AdVideoScript::NoFill);
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--ad-video SCRIPT"));
}

// Leaving the option out and giving "none" must have the same result, so only "local" turns the
// flag on.
TEST(OptionsTest, TheSocialLoginsAreThePlatformsUnlessLocalIsGiven) {
  EXPECT_FALSE(ParseArgs({}).localSocialLogins);
  EXPECT_FALSE(ParseArgs({"--social-logins", "none"}).localSocialLogins);
  EXPECT_TRUE(ParseArgs({"--social-logins", "local"}).localSocialLogins);
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--social-logins KIND"));
}

TEST(OptionsTest, DialogsAreAnsweredByRulesThenByTheMode) {
  const auto none = ParseArgs({});
  EXPECT_EQ(none.dialog, DialogMode::Fail);
  EXPECT_TRUE(none.answers.empty());
  EXPECT_EQ(none.videoFrames, 30u);
  EXPECT_EQ(none.networkState, 2);
  EXPECT_EQ(ParseArgs({"--network-state", "0"}).networkState, 0);
  // The three rules cover the optional parts of WINDOW[~TEXT]=ANSWER[*N]. "native=Accept*1" has no
  // text and one use, "ErrorPopup~bundle=Relogin" has a text and no count, and "AlertPopup=#2*7"
  // keeps the "#2" as its answer and takes 7 as its uses.
  const auto given = ParseArgs({"--dialog", "first", "--answer", "native=Accept*1", "--answer",
                                "ErrorPopup~bundle=Relogin", "--answer", "AlertPopup=#2*7",
                                "--video-frames", "0"});
  EXPECT_EQ(given.dialog, DialogMode::First);
  // Zero is a valid value here, unlike for --frames, where the smallest accepted number is 1.
  EXPECT_EQ(given.videoFrames, 0u);
  ASSERT_EQ(given.answers.size(), 3u);
  const DialogRule& native = given.answers[0];
  // Joining the parts with bars compares all three in one check; the two bars side by side show
  // that the text is empty.
  EXPECT_EQ(native.window + "|" + native.text + "|" + native.answer, "native||Accept");
  EXPECT_EQ(native.uses, 1);
  const DialogRule& error = given.answers[1];
  EXPECT_EQ(error.window + "|" + error.text + "|" + error.answer, "ErrorPopup|bundle|Relogin");
  // A rule without *N gets three uses, not an unlimited number.
  EXPECT_EQ(error.uses, 3);
  EXPECT_EQ(given.answers[2].answer, "#2");
  EXPECT_EQ(given.answers[2].uses, 7);
  EXPECT_EQ(ParseArgs({"--dialog", "script"}).dialog, DialogMode::Script);
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--answer WINDOW[~TEXT]=ANSWER[*N]"));
}

TEST(OptionsTest, TheScreenIsShownAndSizedOnRequest) {
  const auto none = ParseArgs({});
  EXPECT_FALSE(none.showScreen);
  EXPECT_EQ(none.screenWidth, 1920);
  EXPECT_EQ(none.screenHeight, 1080);
  EXPECT_EQ(none.safeAreaLeft + none.safeAreaRight + none.safeAreaTop + none.safeAreaBottom, 0);
  // The insets are read in the order left, right, top, bottom, which is not the clockwise order
  // used elsewhere, so 24 is the bottom. Here they leave 2320 by 1056 of the 2400 by 1080 screen.
  const auto given =
      ParseArgs({"--show-screen", "--screen-size", "2400x1080", "--safe-area", "80,0,0,24"});
  EXPECT_TRUE(given.showScreen);
  EXPECT_EQ(given.screenWidth, 2400);
  EXPECT_EQ(given.screenHeight, 1080);
  EXPECT_EQ(given.safeAreaLeft, 80);
  EXPECT_EQ(given.safeAreaRight, 0);
  EXPECT_EQ(given.safeAreaTop, 0);
  EXPECT_EQ(given.safeAreaBottom, 24);
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--screen-size WxH"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--safe-area L,R,T,B"));
}

// The parser only stores these names. The files given here need not exist, so a wrong path is not
// reported at this stage.
TEST(OptionsTest, TheSettingsFileAndTheCaBundleAreNamedForTheRunToRead) {
  const auto none = ParseArgs({});
  EXPECT_EQ(none.clientSettingsFile, "");  // the data folder's, when it holds one
  EXPECT_EQ(none.caFile, "");
  const auto both = ParseArgs({"--client-settings", "my/settings.json", "--ca-file", "my/ca.pem"});
  EXPECT_EQ(both.clientSettingsFile, "my/settings.json");
  EXPECT_EQ(both.caFile, "my/ca.pem");
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--client-settings FILE"));
  EXPECT_THAT(UsageText(), ::testing::HasSubstr("--ca-file FILE"));
}

TEST(OptionsTest, AddressesAreHttpsOrHttpToLoopbackOnly) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // Plain http passes only for a loopback host, and the host is compared as a whole:
  // 127.0.0.1.example starts like loopback but is refused. The port may be left out, but a colon
  // must be followed by a number from 1 to 65535, on loopback too. A bracketed host needs its
  // closing bracket and some content, with only a port or a path after it. Spaces and line breaks
  // are refused anywhere in the address.
  const Case cases[] = {
      {"https://auth.example/auth", true},
      {"http://127.0.0.1:8080/auth", true},
      {"http://[::1]:8080/auth", true},
      {"http://localhost/auth", true},
      {"http://auth.example/auth", false},
      {"http://127.0.0.1.example/auth", false},
      {"ftp://auth.example/", false},
      {"https://", false},
      {"https://auth.example/a b", false},
      {"https://auth.example/\r\nX: y", false},
      {"https://x:443/auth", true},
      {"https://x:65535", true},
      {"http://[::1]/auth", true},
      {"https://x:99999/auth", false},
      {"https://x:-1/", false},
      {"https://x:/auth", false},
      {"https://x:0/", false},
      {"https://x:8a/", false},
      {"https://:443/", false},
      {"http://127.0.0.1:70000/auth", false},
      {"http://[::1]:/auth", false},
      {"http://[::1/auth", false},
      {"https://[]:443/", false},
      {"https://[::1]x/", false},
  };
  for (const auto& c : cases) {
    // CheckServerUrl returns an empty string for an accepted address and a non-empty one for a
    // refused address, hence the comparison of empty() with the flag.
    EXPECT_EQ(CheckServerUrl(c.url).empty(), c.accepted) << c.url;
    if (c.accepted) {
      // An accepted address is stored exactly as given, with no slash or default port added.
      EXPECT_EQ(ParseArgs({"--bundles-url", c.url}).bundlesUrl, c.url);
      EXPECT_EQ(ParseArgs({"--helpdesk-url", c.url}).helpDeskUrl, c.url);
    } else {
      EXPECT_THROW(ParseArgs({"--auth-url", c.url}), OptionError) << c.url;
      EXPECT_THROW(ParseArgs({"--helpdesk-url", c.url}), OptionError) << c.url;
    }
  }
}

TEST(OptionsTest, ABadOptionNamesItself) {
  struct Case {
    std::vector<std::string> args;
    std::string option;
    std::string reason;
  };
  // Numbers must use up the whole value, so "12x" fails, and seconds must be finite and within a
  // limit, so "inf" and "1e9" fail. An empty value and a missing one are told apart by their
  // reasons. A rule may omit "~TEXT", but a "~" with nothing after it is an error. In the last row
  // each option is fine alone; together the left and right insets, 60 + 40, use up the full width
  // of 100.
  const Case cases[] = {
      {{"--frames", "0"}, "--frames", "expected a whole number above 0"},
      {{"--frames", "12x"}, "--frames", "expected a whole number above 0"},
      {{"--frames", "-1"}, "--frames", "expected a whole number above 0"},
      {{"--frames"}, "--frames", "missing value"},
      {{"--run-time", "inf"}, "--run-time", "expected seconds"},
      {{"--run-time", "0"}, "--run-time", "expected seconds"},
      {{"--quit-timeout", "1e9"}, "--quit-timeout", "expected seconds"},
      {{"--at", "50"}, "--at", "expected FRAME:ACTION"},
      {{"--at", "x:quit"}, "--at", "expected a frame number"},
      {{"--at", "5:jump"}, "--at", "unknown action"},
      {{"--at", "5:pause=-2"}, "--at", "expected seconds"},
      {{"--until", "first-scene"}, "--until", "unknown target"},
      {{"--log-level", "trace"}, "--log-level", "unknown level"},
      {{"--dialog", "ask"}, "--dialog", "unknown mode"},
      {{"--answer", "native"}, "--answer", "expected WINDOW[~TEXT]=ANSWER[*N]"},
      {{"--answer", "=Ok"}, "--answer", "expected WINDOW[~TEXT]=ANSWER[*N]"},
      {{"--answer", "AlertPopup~=Ok"}, "--answer", "expected WINDOW[~TEXT]=ANSWER[*N]"},
      {{"--answer", "AlertPopup=Ok*0"}, "--answer", "expected *N with N from 1 to 1000"},
      {{"--video-frames", "-3"}, "--video-frames", "expected frames from 0 to 100000"},
      {{"--network-state", "3"}, "--network-state", "expected 0, 1 or 2"},
      {{"--ad-video", "Watch"}, "--ad-video", "expected watch, close or no-fill"},
      {{"--social-logins", "Local"}, "--social-logins", "expected none or local"},
      {{"--update-url", "javascript:alert(1)"}, "--update-url", "expected an http or https"},
      {{"--auth-key", "secret"}, "--auth-key", "unknown option"},
      {{"--auth-url", "https://x:99999/auth"}, "--auth-url", "expected a port from 1 to 65535"},
      {{"--client-settings", ""}, "--client-settings", "empty file name"},
      {{"--client-settings"}, "--client-settings", "missing value"},
      {{"--ca-file", ""}, "--ca-file", "empty file name"},
      {{"--resources", ""}, "--resources", "empty folder"},
      {{"--screen-size", "1920"}, "--screen-size", "expected WIDTHxHEIGHT"},
      {{"--screen-size", "0x1080"}, "--screen-size", "expected WIDTHxHEIGHT"},
      {{"--screen-size", "1920x-1"}, "--screen-size", "expected WIDTHxHEIGHT"},
      {{"--screen-size", "1920x1080x2"}, "--screen-size", "expected WIDTHxHEIGHT"},
      {{"--safe-area", "1,2,3"}, "--safe-area", "expected LEFT,RIGHT,TOP,BOTTOM"},
      {{"--safe-area", "1,2,3,4,5"}, "--safe-area", "expected LEFT,RIGHT,TOP,BOTTOM"},
      {{"--safe-area", "-1,0,0,0"}, "--safe-area", "expected LEFT,RIGHT,TOP,BOTTOM"},
      {{"--screen-size", "100x100", "--safe-area", "60,40,0,0"}, "--safe-area", "leave no area"},
  };
  for (const auto& c : cases) {
    try {
      // Only OptionError is caught, so an exception of another type, say from a number conversion,
      // ends the test as a failure and the remaining rows are not tried.
      ParseArgs(c.args);
      ADD_FAILURE() << c.option << " accepted";
    } catch (const OptionError& error) {
      EXPECT_EQ(error.Option(), c.option);
      // The table holds only a part of each reason, so the message can say more, but the option's
      // name has to match exactly.
      EXPECT_THAT(error.Reason(), ::testing::HasSubstr(c.reason)) << c.option;
    }
  }
}

}  // namespace
}  // namespace apps
