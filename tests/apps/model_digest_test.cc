/*
 * Checks a digest of player data by comparing one fixed JSON player with edited copies of itself.
 * Each test parses the text into a digest, changes a piece of the text by plain string
 * replacement, and asks the first digest where the second one differs. An empty answer means that
 * the two agree, otherwise the answer is the name of a section. Sections are compared in a fixed
 * order, so the expected name also shows that no earlier section was disturbed by the edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "apps/headless_client/model_scenario.h"
#include "json/json_main.h"

namespace apps {
namespace {

// A player with a bench order running, a hero order, two open recipes, a learnt blueprint, both
// currencies, and a home sector holding a bench, a kiln, a trader, a hog and the hero.
constexpr std::string_view kCraftingPlayer = R"({
  "cr": {"r": 4, "c": [902, 903], "b": [1],
         "o": [{"i": 2, "r": 7, "o": 1.25, "s": 2, "c": 1, "x": 3, "u": [9], "b": 11, "l": 3,
                "a": [9], "y": 0},
               {"i": 3, "r": 8, "o": 0.5, "s": 2, "t": 1, "c": 0, "x": 1, "u": [1], "l": 1,
                "a": [1], "y": 0}]},
  "cc": {"r": {"s": 120, "h": 35.0000001}},
  "sd": {"so": {"i": 1, "so": [
    {"i": 11, "t": 50040, "p": {"x": 20, "y": 12}, "b": {"p": {"h": 80}, "b": {"o": 2, "r": 7}},
     "g": {"v": 1}},
    {"i": 12, "t": 50003, "p": {"x": 24, "y": 12},
     "b": {"n": {"r": 0, "i": [{"i": 5, "t": 40}]}},
     "sa": {"u": {"s": "2027-01-04T12:00:00", "f": "2027-01-04T12:00:30"}}},
    {"i": 13, "t": 200021, "p": {"x": 30, "y": 14}, "d": {"s": 1, "p": [{"i": 4, "c": 2}]}},
    {"i": 14, "t": 300001, "p": {"x": 5, "y": 6}, "m": {"b": {"h": 20}}},
    {"i": 15, "t": 1, "p": {"x": 16, "y": 10}, "x": {"i": 77}}]}}
})";

// Must stay character for character the same as the trader's entry in the fixture, spacing
// included, because the tests cut it out by text search.
constexpr std::string_view kTrader =
    R"({"i": 13, "t": 200021, "p": {"x": 30, "y": 14}, "d": {"s": 1, "p": [{"i": 4, "c": 2}]}})";

// The fixture with the first `from` replaced by `to`.
std::string Edited(std::string_view from, std::string_view to) {
  std::string text(kCraftingPlayer);
  // Only the first match is replaced, so a pattern has to carry enough of its surroundings to hit
  // the intended member. A pattern that is not found fails the test but still returns the unedited
  // text, and the check before the replace keeps it from throwing on npos.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

ModelDigest DigestOf(std::string_view text) { return PlayerDataDigest(json::Parse(text)); }

TEST(ModelDigestTest, WhatMovesWithTheClockOrTheSimulationIsLeftOut) {
  const ModelDigest held = DigestOf(kCraftingPlayer);
  struct Case {
    const char* what;
    std::string_view from, to;
  };
  // Amounts are compared with a tolerance: 35.0000001 against 35.0000002 counts as equal, while
  // the next test's drop from 35.0000001 to 30 does not.
  const Case cases[] = {
      {"a running iteration's seconds", R"("o": 1.25)", R"("o": 3.75)"},
      {"a hero order's seconds", R"("o": 0.5)", R"("o": 2)"},
      {"the next order id", R"("r": 4,)", R"("r": 5,)"},
      {"a building's health", R"({"p": {"h": 80})", R"({"p": {"h": 79})"},
      {"a mob's place", R"({"x": 5, "y": 6})", R"({"x": 6, "y": 6})"},
      {"the hero's place", R"({"x": 16, "y": 10})", R"({"x": 17, "y": 10})"},
      {"a currency's seventh decimal", "35.0000001", "35.0000002"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(held.FirstDifference(DigestOf(Edited(c.from, c.to))), "") << c.what;
  }
  // The objects are keyed by id: the trader moved to the list's end leaves the sector as it was.
  const std::string trader = std::string(kTrader);
  std::string moved = Edited(trader + ",", "");
  // With the trader cut out, the last "]}}" in the text closes the sector's object list, so
  // inserting there puts the trader after the hero.
  moved.insert(moved.rfind("]}}"), ", " + trader);
  EXPECT_EQ(held.FirstDifference(DigestOf(moved)), "");
}

TEST(ModelDigestTest, ACraftingChangeNamesItsSectionFirst) {
  const ModelDigest held = DigestOf(kCraftingPlayer);
  struct Case {
    std::string_view from, to;
    const char* section;
  };
  // These edits sit close to the ones ignored above: an order's count matters although its seconds
  // do not, and a bench's place matters although the mob's and the hero's do not.
  const Case cases[] = {
      {R"("s": 2, "c": 1)", R"("s": 2, "c": 2)", "crafting orders"},
      {R"("s": 2, "t": 1)", R"("s": 1, "t": 1)", "crafting orders"},
      {R"("t": 1, "c": 0)", R"("t": 2, "c": 0)", "crafting orders"},
      {R"("b": 11, "l": 3)", R"("b": 12, "l": 3)", "crafting orders"},
      {"[902, 903]", "[902]", "open recipes"},
      {R"("b": [1])", R"("b": [1, 2])", "learnt blueprints"},
      {R"("s": 120)", R"("s": 90)", "currencies"},
      {"35.0000001", "30", "currencies"},
      {R"("o": 2, "r": 7})", R"("r": 7})", "home sector objects"},
      {R"("o": 2, "r": 7})", R"("o": 2, "r": 8})", "home sector objects"},
      {R"("t": 50040)", R"("t": 50001)", "home sector objects"},
      {R"({"x": 20, "y": 12})", R"({"x": 21, "y": 12})", "home sector objects"},
      {R"("f": "2027-01-04T12:00:30")", R"("f": "2027-01-04T12:01:30")", "home sector objects"},
      {R"({"r": 0, "i")", R"({"r": 15, "i")", "home sector objects"},
      {R"("d": {"s": 1,)", R"("d": {"s": 0,)", "home sector objects"},
      {R"({"i": 4, "c": 2})", R"({"i": 4, "c": 1})", "home sector objects"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(held.FirstDifference(DigestOf(Edited(c.from, c.to))), c.section) << c.from;
  }
}

TEST(ModelDigestTest, TheFirstDifferingSectionIsNamedWithItsPlace) {
  const ModelDigest held = DigestOf(kCraftingPlayer);
  // Both a blueprint and a currency differ: the blueprints come first.
  std::string edited = Edited(R"("b": [1])", R"("b": [2])");
  const size_t soft = edited.find(R"("s": 120)");
  // The 8 is the length of the matched text "s": 120 with its quotes and space; it has to change
  // along with the pattern.
  edited.replace(soft, 8, R"("s": 90)");
  const ModelDigest refreshed = DigestOf(edited);
  EXPECT_EQ(held.FirstDifference(refreshed), "learnt blueprints");
  // rfind with position 0 tests for a prefix, so the wording after the path stays free.
  EXPECT_EQ(held.DifferenceDetail(refreshed).rfind("learnt blueprints.b[0]", 0), 0U)
      << held.DifferenceDetail(refreshed);

  // A removed object is named by its id.
  const ModelDigest withoutTrader = DigestOf(Edited(std::string(kTrader) + ",", ""));
  // The path ends in the object's id, 13, and not in its position in the list, which is 2.
  EXPECT_EQ(held.DifferenceDetail(withoutTrader).rfind("home sector objects.13", 0), 0U)
      << held.DifferenceDetail(withoutTrader);
}

TEST(ModelDigestTest, APlayerWithoutCraftingOrASectorGivesEmptySections) {
  const ModelDigest empty = DigestOf("{}");
  const ModelDigest held = DigestOf(kCraftingPlayer);
  // An empty order list and a null object list must read the same as members that are absent.
  EXPECT_EQ(empty.FirstDifference(DigestOf(R"({"cr": {"o": []}, "sd": {"so": null}})")), "");
  EXPECT_EQ(empty.FirstDifference(held), "crafting orders");
}

}  // namespace
}  // namespace apps
