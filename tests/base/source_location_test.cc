/*
 * Checks how the place of a throw is described: a function name stripped of scope and signature,
 * and a file path that starts at the source root. Tables cover the two text helpers, and the last
 * case follows a real exception from its throw to the printed description.
 */
#include "base/source_location.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"

namespace base {

// Catches its own exception so that the returned pointer carries a throw site inside this
// function, whose name the description must show.
[[gnu::noinline]] std::exception_ptr ThrownHere() {
  try {
    throw FormatException("bad text");
  } catch (...) {
    return std::current_exception();
  }
}

namespace {

using ::testing::MatchesRegex;

TEST(UnqualifiedFunctionNameTest, TheSameNameFromEitherCompilersSpelling) {
  // Each row gives a full signature and a bare name for one function, and both must come out as
  // the expected text.
  struct Case {
    const char* gcc;
    const char* clang;
    const char* expected;
  };
  // The hard rows have separators in misleading places: commas and spaces inside template
  // arguments, a "[with ...]" tail containing its own "::", and parentheses within the parameters.
  // The angle bracket of "operator<" opens no template list, and "operator_helper" is an ordinary
  // name despite its beginning.
  const Case cases[] = {
      {"void json::scalar_text::ThrowFormat()", "ThrowFormat", "ThrowFormat"},
      {"ns::{anonymous}::C::C(int)", "C", "C"},
      {"ns::{anonymous}::C::~C()", "~C", "~C"},
      {"void ns::{anonymous}::C::M() const", "M", "M"},
      {"ns::{anonymous}::C::M() const::<lambda()>", "operator()", "operator()"},
      {"ns::C::M() const::<lambda(auto:11)> [with auto:11 = int]", "operator()", "operator()"},
      {"bool ns::C::operator==(const ns::C&) const", "operator==", "operator=="},
      {"bool ns::C::operator<(const ns::C&) const", "operator<", "operator<"},
      {"std::ostream& ns::operator<<(std::ostream&, const ns::C&)", "operator<<", "operator<<"},
      {"int ns::C::operator->() const", "operator->", "operator->"},
      {"void ns::C::operator()() const", "operator()", "operator()"},
      {"ns::C::operator bool() const", "operator bool", "operator bool"},
      {"void ns::C::operator_helper(int)", "operator_helper", "operator_helper"},
      {"static std::map<int, int> ns::C::T1(T) [with T = int]", "T1", "T1"},
      {"static void ns::D<T>::S() [with T = std::map<int, int>]", "S", "S"},
      {"void ns::F<int>()", "F", "F"},
      {"void ns::Free(std::string, void (*)(int))", "Free", "Free"},
      {"int main()", "main", "main"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnqualifiedFunctionName(c.gcc), c.expected) << c.gcc;
    EXPECT_EQ(UnqualifiedFunctionName(c.clang), c.expected) << c.clang;
  }
}

TEST(SourceRootRelativeNameTest, EveryFormACompilerIsGivenNamesTheSameFile) {
  // Where a root folder name occurs twice, the later one counts:
  // "/home/dev/src/gameclient/src/json/json_main.cc" starts at the second "src". A path with no
  // such folder is returned unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"src/json/json_main.cc", "src/json/json_main.cc"},
      {"../../src/json/json_main.cc", "src/json/json_main.cc"},
      {"/home/dev/src/gameclient/src/json/json_main.cc", "src/json/json_main.cc"},
      {"/home/dev/src/gameclient/tests/core/x_test.cc", "tests/core/x_test.cc"},
      {"/work/bench/checkout/bench/json/main.cc", "bench/json/main.cc"},
      {"/work/mysrc/tests/a.cc", "tests/a.cc"},
      {"/usr/include/c++/12/bits/basic_string.h", "/usr/include/c++/12/bits/basic_string.h"},
      {"", ""},
  };
  for (const auto& [file, expected] : cases) EXPECT_EQ(SourceRootRelativeName(file), expected);
  // Uses the path that the compiler was really given for this build, beside the fixed texts of the
  // table.
  EXPECT_EQ(SourceRootRelativeName(SourceLocation::current().file_name()),
            "tests/base/source_location_test.cc");
}

// The line number is matched as any digits, so code may be added above the throw without breaking
// the test.
TEST(SourceLocationTest, ThrowSitesNameTheFunctionAndTheFileFromTheSourceRoot) {
  // The text diagnostics print: no folder of the build machine, the function's own name.
  EXPECT_THAT(DescribeException(ThrownHere()),
              MatchesRegex("base::FormatException: bad text\n   at ThrownHere in "
                           "tests/base/source_location_test\\.cc:line [0-9]+"));
}

}  // namespace
}  // namespace base
