/*
 * Checks how a challenge is turned into what a player reads: its title, its progress, its daily
 * icon and the time left. Challenges are parsed from short JSON texts and passed to static
 * functions, so no view model or player is needed. Titles also draw on static data for the names
 * of items, objects and scenes, and on a localization table whose texts echo their arguments. Most
 * tests are tables of cases that go through one call, with edge cases such as empty lists beside
 * the plain ones.
 */
#include "game/view_models/modules/challenge_chest/challenge_extension.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/log_capture.h"
#include "support/served_static_data.h"
#include "support/view_models/fake_localization.h"

namespace game {
namespace {

using CE = ChallengeExtension;

// Items 10 "Log", 11 "Bow", 12 "Rope", 13 named by the key "item.axe"; objects 100 "Wolf", 200
// "Hut", 201 "Big hut" (the level above 200), 202 "Wall", 300 "Crate"; scenes 5 "Forest", 6
// "Swamp".
constexpr std::string_view kChallengeNameStatics = R"({
  "s": {"s": [{"i": 100, "de": {"n": {"c": "Wolf"}}}, {"i": 200, "de": {"n": {"c": "Hut"}}},
              {"i": 201, "pl": 200, "de": {"n": {"c": "Big hut"}}},
              {"i": 202, "de": {"n": {"c": "Wall"}}}, {"i": 300, "de": {"n": {"c": "Crate"}}}],
        "t": [{"i": 5, "n": {"c": "Forest"}}, {"i": 6, "n": {"c": "Swamp"}}],
        "r": [], "v": [], "b": []},
  "i": {"i": [{"i": 10, "n": {"c": "Log"}}, {"i": 11, "n": {"c": "Bow"}},
              {"i": 12, "n": {"c": "Rope"}}, {"i": 13, "n": {"c": "item.axe"}}], "s": []}})";

// Parses one challenge from its JSON form. Callers dereference the result without a check, so the
// text must describe an actual challenge and not null.
std::shared_ptr<Challenge> ReadChallenge(std::string_view json) {
  return json::FromJsonStr<std::shared_ptr<Challenge>>(json);
}

// Gives every test its own static data and text table, filled in SetUp. The functions under test
// take both as arguments, so no service has to be registered.
class ChallengeExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    statics.Set(test::ReadStaticData(kChallengeNameStatics));
    // Each key shows its name and its arguments, so a wrong key or order shows in the text.
    const std::vector<std::pair<std::string_view, std::string>> texts = {
        {CE::CollectTaskKey, "collect {0} {1}"},
        {CE::KillTaskKey, "kill {0} {1}"},
        {CE::LootTaskKey, "loot {0} {1}"},
        {CE::CompleteKey, "complete {0}"},
        {CE::LearnBlueprintKey, "learn {0}"},
        {CE::GainXpKey, "xp {0}"},
        {CE::BeOnlineKey, "online {0}"},
        {CE::OpenSessionChestKey, "session {0}"},
        {CE::VisitKey, "visit {0}"},
        {CE::ShootingTaskTextKey, "shoot {0} {1}"},
        {CE::WeaponTaskTextKey, "weapon {0} {1}"},
        {CE::SceneTaskTextKey, "on scene {0} {1} [{2}]"},
        {CE::CraftKey, "craft [{0}]"},
        {CE::BuildKey, "build [{0}]"},
        {CE::UpgradeKey, "upgrade [{0}]"},
    };
    // The keys are copied into strings because the table owns its keys, while the list above only
    // holds views of them.
    for (const auto& [key, text] : texts) localization.texts[std::string(key)] = text;
    // The static rows' names are keys of the table too.
    for (const char* name :
         {"Log", "Bow", "Rope", "Wolf", "Hut", "Big hut", "Wall", "Crate", "Forest", "Swamp"}) {
      // Each name maps to itself, so a title reads the same as the static data. Item 13 is the
      // exception below: its key and its text differ, which is how a title that skipped the lookup
      // would be noticed.
      localization.texts[name] = name;
    }
    localization.texts["item.axe"] = "Axe";
  }

  // The parsed challenge is a temporary that lives until the end of the full expression, so the
  // reference handed to LocalizedName stays valid for the whole call and the title is returned as
  // a string of its own.
  std::string Name(std::string_view json) {
    return CE::LocalizedName(*ReadChallenge(json), statics, localization);
  }

  StaticDataService statics;
  core::test::FakeLocalization localization;
};

// Goes through the goal kinds and, within each, the forms that pick another key. A goal with
// nothing to name gives an empty title, not a text with gaps in it; the exceptions are an unknown
// item and a kill without a creature, which keep their text with the name left blank.
TEST_F(ChallengeExtensionTest, TheTitleFollowsTheGoalKind) {
  struct Case {
    const char* name;
    // A view of a string literal, which lasts for the whole program, so the table can hold it
    // without copying.
    std::string_view challenge;
    std::string title;
  };
  // For kills the scene list wins over everything else, then the attack and the weapon decide.
  // Creature 100 with weapon 11 gives "shoot 4 Wolf" for attack 3 but "weapon 4 Bow" for attack 1,
  // and attack 1 without a weapon gives nothing. An empty scene list counts as no list. Object 201
  // has 200 as its lower level and so reads as an upgrade, while 200 itself reads as a build.
  const std::vector<Case> cases = {
      // Craft: a count of 1 has no suffix; the parts are joined in list order.
      {"craft one item of 1", R"({"c": {"g": {"i": [{"t": 10, "r": 1}]}}})", "craft [Log]"},
      {"craft 3 and 1", R"({"c": {"g": {"i": [{"t": 10, "r": 3}, {"t": 12, "r": 1}]}}})",
       "craft [Log x3 + Rope]"},
      {"craft no items", R"({"c": {"g": {"i": []}}})", ""},
      // A name is shown in the current language, not as its key.
      {"craft an item named by a key", R"({"c": {"g": {"i": [{"t": 13, "r": 1}]}}})",
       "craft [Axe]"},
      {"craft an item the data lacks", R"({"c": {"g": {"i": [{"t": 99, "r": 2}]}}})",
       "craft [ x2]"},
      // Build: the upgrade key when the first object has a lower level.
      {"build one upgraded object", R"({"b": {"g": {"o": [{"t": 201}]}}})", "upgrade [Big hut]"},
      {"build three new objects", R"({"b": {"g": {"o": [{"t": 200}, {"t": 202}, {"t": 300}]}}})",
       "build [Hut + Wall + Crate]"},
      {"build no objects", R"({"b": {"g": {"o": []}}})", ""},
      // Kill: the creature, weapon, attack and scene forms.
      {"kill a creature", R"({"k": {"g": {"n": [{"t": 100, "r": 4}]}}})", "kill 4 Wolf"},
      {"kill with a weapon only", R"({"k": {"g": {"n": [{"w": 11, "r": 4}]}}})", "weapon 4 Bow"},
      {"kill, weapon and shooting", R"({"k": {"g": {"n": [{"t": 100, "w": 11, "a": 3, "r": 4}]}}})",
       "shoot 4 Wolf"},
      {"kill, weapon and slashing", R"({"k": {"g": {"n": [{"t": 100, "w": 11, "a": 1, "r": 4}]}}})",
       "weapon 4 Bow"},
      {"kill, slashing, no weapon", R"({"k": {"g": {"n": [{"t": 100, "a": 1, "r": 4}]}}})", ""},
      {"kill, no creature, no weapon", R"({"k": {"g": {"n": [{"r": 4}]}}})", "kill 4 "},
      {"kill on two scenes",
       R"({"k": {"g": {"n": [{"t": 100, "w": 11, "a": 1, "s": [5, 6], "r": 4}]}}})",
       "on scene 4 Wolf [Forest + Swamp]"},
      {"kill, empty scene list", R"({"k": {"g": {"n": [{"t": 100, "s": [], "r": 4}]}}})",
       "kill 4 Wolf"},
      // Visit.
      {"visit", R"({"v": {"g": {"i": [{"t": 6}]}}})", "visit Swamp"},
      {"visit no location", R"({"v": {"g": {"i": []}}})", ""},
      // Daily goals, each kind.
      {"daily collect", R"({"d": {"g": {"c": {"i": [{"t": 10, "r": 3}]}}}})", "collect 3 Log"},
      {"daily collect no resources", R"({"d": {"g": {"c": {"i": []}}}})", ""},
      {"daily kill", R"({"d": {"g": {"k": {"n": [{"t": 100, "r": 2}]}}}})", "kill 2 Wolf"},
      {"daily kill no creature", R"({"d": {"g": {"k": {"n": [{"w": 11, "r": 2}]}}}})", ""},
      {"daily loot", R"({"d": {"g": {"l": {"c": [{"t": 300, "r": 5}]}}}})", "loot 5 Crate"},
      {"daily loot no chests", R"({"d": {"g": {"l": {"c": []}}}})", ""},
      {"daily complete", R"({"d": {"g": {"d": {"r": 3}}}})", "complete 3"},
      {"daily learn blueprint", R"({"d": {"g": {"b": {"r": 2}}}})", "learn 2"},
      {"daily gain xp", R"({"d": {"g": {"x": {"r": 500}}}})", "xp 500"},
      {"daily be online", R"({"d": {"g": {"o": {"r": 600}}}})", "online 600"},
      {"daily open session chest", R"({"d": {"g": {"s": {"r": 1}}}})", "session 1"},
      {"daily visit", R"({"d": {"g": {"v": {"i": [{"t": 5}]}}}})", "visit Forest"},
      {"daily of no kind", R"({"d": {"g": {}}})", ""},
      {"no kind at all", R"({"i": 4})", ""},
  };
  // The case name goes with each failure, and since the check does not stop the test, one run
  // lists all the titles that are wrong.
  for (const auto& c : cases) EXPECT_EQ(Name(c.challenge), c.title) << c.name;
}

// Progress is a pair of done and required. A visit without a location has no pair at all, while
// daily goals with an empty list, or of no kind, read 0 of 1, so a bar drawn from them is empty
// and has no zero as its divisor.
TEST_F(ChallengeExtensionTest, ProgressCapsTheDonePartAtTheRequiredPart) {
  using Pair = std::optional<CE::ProgressPair>;
  struct Case {
    const char* name;
    std::string_view challenge;
    Pair progress;
  };
  // Capping after the sum matters for crafting: 3 of 5 and 6 of 4 add up to 9 of 9, where capping
  // each item first would give 3 + 4 = 7 of 9. A kill goal counts its first entry alone, so the
  // second entry's 9 does not appear. Online time keeps its fraction, as in 30.5 of 60.
  const std::vector<Case> cases = {
      // Craft caps the totals only: 3 of 5 and 6 of 4 read 9 of 9.
      {"craft totals",
       R"({"c": {"g": {"i": [{"t": 10, "r": 5, "c": 3}, {"t": 12, "r": 4, "c": 6}]}}})",
       Pair({9, 9})},
      {"craft 5 of 3", R"({"c": {"g": {"i": [{"t": 10, "r": 3, "c": 5}]}}})", Pair({3, 3})},
      {"build one of two", R"({"b": {"g": {"o": [{"t": 200, "b": true}, {"t": 202}]}}})",
       Pair({1, 2})},
      {"kill first entry", R"({"k": {"g": {"n": [{"t": 100, "r": 3, "c": 5}, {"r": 9}]}}})",
       Pair({3, 3})},
      {"visit visited", R"({"v": {"g": {"i": [{"t": 5, "v": true}]}}})", Pair({1, 1})},
      {"visit no location", R"({"v": {"g": {"i": []}}})", std::nullopt},
      {"daily collect", R"({"d": {"g": {"c": {"i": [{"t": 10, "r": 3, "c": 1}]}}}})", Pair({1, 3})},
      {"daily collect no resources", R"({"d": {"g": {"c": {"i": []}}}})", Pair({0, 1})},
      {"daily loot no chests", R"({"d": {"g": {"l": {"c": []}}}})", Pair({0, 1})},
      {"daily kill", R"({"d": {"g": {"k": {"n": [{"t": 100, "r": 2, "c": 1}]}}}})", Pair({1, 2})},
      {"daily complete over", R"({"d": {"g": {"d": {"r": 3, "c": 5}}}})", Pair({3, 3})},
      {"daily open session", R"({"d": {"g": {"s": {"r": 2, "c": 1}}}})", Pair({1, 2})},
      {"daily gain xp", R"({"d": {"g": {"x": {"r": 20, "c": 10}}}})", Pair({10, 20})},
      {"daily online part", R"({"d": {"g": {"o": {"r": 60, "c": 30.5}}}})", Pair({30.5, 60})},
      {"daily online over", R"({"d": {"g": {"o": {"r": 60, "c": 90.5}}}})", Pair({60, 60})},
      {"daily visit no location", R"({"d": {"g": {"v": {"i": []}}}})", std::nullopt},
      {"daily of no kind", R"({"d": {"g": {}}})", Pair({0, 1})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CE::Progress(*ReadChallenge(c.challenge)), c.progress) << c.name;
}

// A challenge with no goal at all still gets a pair, 0 of 0, and leaves an error in the log. That
// differs from a daily challenge whose goal is empty, which reads 0 of 1.
TEST_F(ChallengeExtensionTest, ProgressOfAChallengeOfNoKindLogsItsJsonAndReadsZero) {
  // The capture has to exist before Progress is called, or the message would be logged with
  // nothing recording it.
  test_support::LogCapture logs;
  // Kept in a variable because the same object is serialized again for the expected message. The
  // expectation then follows the serializer's field order and defaults and not the spelling of
  // this literal.
  const auto challenge = ReadChallenge(R"({"i": 7, "t": 31})");
  EXPECT_EQ(CE::Progress(*challenge), CE::ProgressPair(0, 0));
  EXPECT_TRUE(logs.Find(
      logging::LoggingLevel::Error,
      "Could not get Progress for challenge. Raw: [" + json::ToJsonStr(*challenge) + "]"));
}

// The kind follows from which goal is present, not from what it contains: an empty list or an
// empty object is enough to choose the icon. Time left is meaningful for the online goal alone, 60
// - 30.5 = 29.5, and is 0 for the others.
TEST_F(ChallengeExtensionTest, TheIconAndTheTimeLeftFollowTheDailyKind) {
  struct Case {
    std::string_view challenge;
    DailyIconTypeId icon;
    double left;
  };
  using I = DailyIconTypeId;
  const std::vector<Case> cases = {
      {R"({"d": {"g": {"c": {"i": []}}}})", I::Collect, 0},
      {R"({"d": {"g": {"k": {"n": []}}}})", I::Kill, 0},
      {R"({"d": {"g": {"l": {"c": []}}}})", I::Loot, 0},
      {R"({"d": {"g": {"d": {}}}})", I::Complete, 0},
      {R"({"d": {"g": {"b": {}}}})", I::LearnBlueprint, 0},
      {R"({"d": {"g": {"x": {}}}})", I::GainXp, 0},
      {R"({"d": {"g": {"o": {"r": 60, "c": 30.5}}}})", I::BeOnline, 29.5},
      {R"({"d": {"g": {"s": {}}}})", I::OpenSessionChest, 0},
      {R"({"d": {"g": {"v": {"i": []}}}})", I::Visit, 0},
      {R"({"d": {"g": {}}})", I::Undefined, 0},
  };
  for (const auto& c : cases) {
    // The challenge is held by name because both calls below read its daily part, which it owns.
    const auto challenge = ReadChallenge(c.challenge);
    EXPECT_EQ(CE::IconTypeId(*challenge->Daily), c.icon) << c.challenge;
    EXPECT_DOUBLE_EQ(CE::LeftTime(*challenge->Daily), c.left) << c.challenge;
  }
}

// The id is put in front of the title passed in, so the second argument appears unchanged at the
// end.
TEST_F(ChallengeExtensionTest, TheDebugTitleNamesTheChallengeId) {
  EXPECT_EQ(CE::DebugLocalizedTitle(*ReadChallenge(R"({"i": 42})"), "Craft"), "id = [42]. Craft");
}

}  // namespace
}  // namespace game
