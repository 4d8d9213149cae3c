/*
 * Pins down how the raw text of a language file becomes a LocalizationTable, using literal strings
 * instead of files on disk. Parse cuts the lines into key and text, Trim strips the blanks around
 * both, and KeyInFile turns a key used in code into the spelling the file needs, so a lookup in a
 * parsed table must go through it first.
 */
#include "game/models/common/localization/language_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(LanguageFileTest, EachLineGivesAKeyAndTextOrNothing) {
  struct Case {
    const char* name;
    std::string text;
    LocalizationTable table;
  };
  // A value of blanks alone is kept as an empty text, while nothing at all after the equals sign
  // drops the line, so "a= " and "a=" differ. The unicode literals are split because a hex escape
  // swallows the hex digits after it: "\x80" and "a" written together would be one escape.
  const std::vector<Case> cases = {
      {"comment", "// a=b", {}},
      {"comment only at the first character", " // a=b", {{"// a", "b"}}},
      {"no value", "a=", {}},
      {"no key", "=b", {}},
      {"no equals sign", "noequals", {}},
      {"blanks trimmed", " a = b ", {{"a", "b"}}},
      {"unicode blanks trimmed",
       "\xE3\x80\x80"
       "a\xC2\xA0=\xE2\x80\xAF"
       "b\xE2\x80\xA8",
       {{"a", "b"}}},
      {"equals signs after the first skipped", "a==b", {{"a", "b"}}},
      {"leading equals signs skipped", "=a=b", {{"a", "b"}}},
      {"later equals signs kept", "a=b=c", {{"a", "b=c"}}},
      {"backslash n is a line feed", "a=one\\ntwo", {{"a", "one\ntwo"}}},
      {"no other escapes", "a=one\\ttwo\\", {{"a", "one\\ttwo\\"}}},
      {"a blank value is kept empty", "a= ", {{"a", ""}}},
      {"a later key wins", "a=1\na=2", {{"a", "2"}}},
      {"CR LF and LF, empty lines dropped",
       "a=1\r\n\r\nb=2\n\nc=3\r\n",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"counts reach the text through {0}", "n=Bundles: {0} / {1}", {{"n", "Bundles: {0} / {1}"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LanguageFile::Parse(c.text), c.table);
  }
}

TEST(LanguageFileTest, AKeysOwnEqualsSignsAreSpelledSoTheCutLeavesThemWhole) {
  EXPECT_EQ(LanguageFile::KeyInFile("l10n:a?id=en-us&b=2#label"), "l10n:a?id%3Den-us&b%3D2#label");
  EXPECT_EQ(LanguageFile::KeyInFile("plain"), "plain");
  // The key's equals sign becomes "%3D" while the text's stays raw, so the cut falls behind
  // "#label" and the text "One=1" survives whole.
  const std::string line = LanguageFile::KeyInFile("k?id=1#label") + "=One=1";
  EXPECT_EQ(LanguageFile::Parse(line), (LocalizationTable{{"k?id%3D1#label", "One=1"}}));
}

TEST(LanguageFileTest, DroppedLinesAreNamedByNumberButCommentsAreNot) {
  std::vector<size_t> dropped;
  LanguageFile::Parse("// note\na=1\nnoequals\n\n=b\nc=3",
                      [&](size_t line) { dropped.push_back(line); });
  EXPECT_EQ(dropped, (std::vector<size_t>{3, 5}));
}

TEST(LanguageFileTest, TrimLeavesInnerSpaceAndBrokenSequences) {
  EXPECT_EQ(LanguageFile::Trim("\t a b \x0B"), "a b");
  EXPECT_EQ(LanguageFile::Trim("\xE2\x80\x8A"
                               "x"),
            "x");  // U+200A
  EXPECT_EQ(LanguageFile::Trim("\xE2\x80\x8B"
                               "x"),
            "\xE2\x80\x8B"
            "x");                                           // U+200B is no space
  EXPECT_EQ(LanguageFile::Trim("x\xE3\x80"), "x\xE3\x80");  // cut sequence stays
  EXPECT_EQ(LanguageFile::Trim("   "), "");
}

}  // namespace
}  // namespace game
