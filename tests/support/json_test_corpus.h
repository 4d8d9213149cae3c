#pragma once

// Where the JSON tests find the public JSON test suite's parsing cases: beside the project, in
// ../shared/testdata/json-test-suite/test_parsing (GAMECLIENT_TESTDATA_DIR, set for json_tests).
// Without it those tests skip, saying where they looked; under CI (CI=true in the environment) a
// missing corpus fails them instead.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

inline std::filesystem::path ParsingCorpusDir() {
  return std::filesystem::path(GAMECLIENT_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
}

inline bool CorpusRequired() {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the tests set no environment variable.
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

inline std::string MissingCorpusMessage(const std::filesystem::path& dir) {
  return "the JSON test suite's parsing cases are expected in " + dir.lexically_normal().string() +
         " (testdata/json-test-suite beside the project)";
}

}  // namespace test_support

// Leaves the test when the corpus folder is missing: skipped, or failed under CI.
#define TEST_SUPPORT_REQUIRE_JSON_CORPUS(dir)                                                  \
  do {                                                                                         \
    if (std::filesystem::is_directory(dir)) break;                                             \
    if (::test_support::CorpusRequired()) FAIL() << ::test_support::MissingCorpusMessage(dir); \
    GTEST_SKIP() << ::test_support::MissingCorpusMessage(dir);                                 \
  } while (false)
