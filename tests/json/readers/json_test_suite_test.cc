#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "json/readers/json_reader_str.h"
#include "support/json_test_corpus.h"

namespace json {
namespace {

namespace fs = std::filesystem;

// The parsing cases of the public JSON test suite: every standard text is accepted, and no text
// crashes, hangs or over-reads (the sanitizer builds watch the latter).
TEST(JsonTestSuiteTest, EveryCaseParsesOrFailsCleanly) {
  const fs::path dir = test_support::ParsingCorpusDir();
  TEST_SUPPORT_REQUIRE_JSON_CORPUS(dir);
  int accepted = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = entry.path().filename().string();
    bool parsed = true;
    try {
      JsonReaderStr(text).Parse();
    } catch (const JsonException&) {
      parsed = false;
    }
    try {
      JsonReaderStr(text).Skip();
    } catch (const JsonException&) {
    }
    if (name.starts_with("y_")) {
      EXPECT_TRUE(parsed) << name;
      ++accepted;
    }
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace json
