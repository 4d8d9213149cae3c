/*
 * Covers guards that hand back the checked value when it passes and throw a LogicException when it
 * does not. The tests run each failing call through FailureOf, which turns the exception into a
 * value, so code and text are compared together. The code is 0 unless the call passes one. The
 * order of checks inside a guard is pinned as well, by which text wins when a custom message is
 * also given.
 */
#include "game/models/common/extensions/guard_extensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"

namespace game {
namespace {

// The defaulted comparison lets one EXPECT_EQ cover both the code and the text.
struct Failure {
  int32_t code;
  std::string message;
  bool operator==(const Failure&) const = default;
};

// The LogicException the call throws, or none.
template <class F>
std::optional<Failure> FailureOf(F&& call) {
  // Other exception types are not caught here; they leave the helper and GoogleTest reports them
  // as a failure of the test.
  try {
    call();
  } catch (const core::LogicException& e) {
    return Failure{e.Code(), e.what()};
  }
  return std::nullopt;
}

// The virtual destructor makes the type polymorphic, without which the real type behind an Animal
// pointer could not be found at run time.
struct Animal {
  virtual ~Animal() = default;
};
struct Cat : Animal {};
struct Lion : Cat {};

TEST(GuardExtensionsTest, ComparableAndEquatableGuardsFillTheirFixedTexts) {
  EXPECT_EQ(EnsureBetween(5, 1, 5), 5);
  EXPECT_EQ(EnsureBetween(1, 1, 5), 1);
  struct Case {
    // std::function gives the lambdas one common type, since each lambda has its own, and so lets
    // them share a table. One row captures day by reference, so day must outlive the table.
    std::function<void()> call;
    std::string message;
  };
  const base::DateTime day(2024, 3, 1, 10, 30, 0);
  // The bounds of EnsureBetween are inclusive, so 6 and 0 fail for (1, 5) while 5 and 1 pass
  // above. A message given by the caller replaces the fixed text entirely, as in the "Not enough
  // gold" row.
  const Case cases[] = {
      {[] { EnsureBetween(6, 1, 5); }, "Specified value 6 must be (inclusively) in range (1, 5)."},
      {[] { EnsureBetween(0, 1, 5); }, "Specified value 0 must be (inclusively) in range (1, 5)."},
      {[] { EnsureGreater(1, 1); }, "Specified value 1 must be greater than 1."},
      {[] { EnsureGreater(0.5, 0.75); }, "Specified value 0.5 must be greater than 0.75."},
      {[] { EnsureGreater(1, 2, "Not enough gold"); }, "Not enough gold"},
      {[] { EnsureGreaterOrEqual(0, 1); }, "Specified value 0 must be greater or equal to 1."},
      {[] { EnsureLess(2, 2); }, "Specified value 2 must be less than 2."},
      {[] { EnsureLessOrEqual(int64_t{3}, int64_t{2}); },
       "Specified value 3 must be less or equal to 2."},
      {[&] { EnsureLessOrEqual(day, base::DateTime(2024, 2, 29)); },
       "Specified value 03/01/2024 10:30:00 must be less or equal to 02/29/2024 00:00:00."},
      {[] { EnsureEqual(1, 2); }, "Specified value 1 must be equal to 2."},
      {[] { EnsureNotEqual(std::string("a"), std::string("a")); },
       "Specified value a must be not equal to a."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(FailureOf(c.call), (Failure{0, c.message}));
  }
  EXPECT_EQ(EnsureGreater(2, 1), 2);
  EXPECT_EQ(EnsureGreaterOrEqual(1, 1), 1);
  EXPECT_EQ(EnsureLess(1, 2), 1);
  EXPECT_EQ(EnsureLessOrEqual(2, 2), 2);
  EXPECT_EQ(EnsureEqual(3, 3), 3);
  EXPECT_EQ(EnsureNotEqual(3, 4), 3);
  // NaN is below every number, so it is never between bounds.
  EXPECT_TRUE(FailureOf([] { EnsureBetween(std::nan(""), 0.0, 1.0); }).has_value());
}

TEST(GuardExtensionsTest, CommonGuardsOnMissingValuesPredicatesAndTypes) {
  auto cat = std::make_shared<Cat>();
  std::shared_ptr<Cat> none;
  const auto isCat = [](const std::shared_ptr<Cat>& c) { return c != nullptr; };
  const auto never = [](const std::shared_ptr<Cat>&) { return false; };
  // An empty std::function, which would throw std::bad_function_call if it were called; the guard
  // has to notice it first.
  const std::function<bool(const std::shared_ptr<Cat>&)> missing;

  EXPECT_EQ(Ensure(cat, isCat).get(), cat.get());
  EXPECT_EQ(Ensure(7, [](int v) { return v > 5; }), 7);
  // The value is checked before the predicate runs, and the caller's "bad" is not used: a missing
  // value has its own text. The same holds for the missing predicate below.
  EXPECT_EQ(FailureOf([&] { Ensure(none, isCat, "bad"); }), (Failure{0, "self"}));
  EXPECT_EQ(FailureOf([&] { Ensure(cat, missing, "bad"); }),
            (Failure{0, "Specified value must be not null."}));
  EXPECT_EQ(FailureOf([&] { Ensure(cat, never, "No cat"); }), (Failure{0, "No cat"}));
  EXPECT_EQ(FailureOf([&] { Ensure(cat, never); }),
            (Failure{0, "Specified predicate didn't match."}));

  std::shared_ptr<Animal> animal = cat;
  std::shared_ptr<Animal> lion = std::make_shared<Lion>();
  EXPECT_EQ(EnsureIs<Cat>(animal).get(), cat.get());
  // The raw pointer form returns a reference, so its address is taken to show that it is the same
  // object.
  EXPECT_EQ(&EnsureIs<Cat>(animal.get()), cat.get());
  // A Lion is derived from Cat and is still refused: the guard wants the exact type, so a plain
  // dynamic_cast would not do in its place.
  EXPECT_EQ(FailureOf([&] { EnsureIs<Cat>(lion); }), (Failure{0, "Specified object is not Cat."}));
  // The cast gives nullptr a pointer type to call the guard with. A null pointer is reported as
  // missing, not as being of the wrong type.
  EXPECT_EQ(FailureOf([] { EnsureIs<Cat>(static_cast<Animal*>(nullptr)); }),
            (Failure{0, "Specified value must be not null."}));

  EXPECT_EQ(EnsureNotNull(cat).get(), cat.get());
  EXPECT_EQ(FailureOf([&] { EnsureNotNull(none); }),
            (Failure{0, "Specified value must be not null."}));
  EXPECT_EQ(FailureOf([&] { EnsureNotNull(none, "Who?"); }), (Failure{0, "Who?"}));

  EXPECT_EQ(OrThrow(std::optional<int>(4), "none"), 4);
  EXPECT_EQ(FailureOf([] { OrThrow(std::optional<int>(), "No value"); }), (Failure{0, "No value"}));
  EXPECT_EQ(OrThrow(cat, "none").get(), cat.get());
  EXPECT_EQ(FailureOf([&] { OrThrow(none, "No cat"); }), (Failure{0, "No cat"}));
  // This form also carries a code, so the failure is told apart by number and not by text alone.
  EXPECT_EQ(FailureOf([&] { OrThrow(none, 150, "Object is too far."); }),
            (Failure{150, "Object is too far."}));
  const Cat* raw = nullptr;
  EXPECT_EQ(FailureOf([&] { OrThrow(raw, 7, "raw"); }), (Failure{7, "raw"}));
}

TEST(GuardExtensionsTest, RequiredFindsByKeyOrPredicateAndSkipsMissingElements) {
  base::Dictionary<int32_t, std::string> names;
  names.Add(1, "one");
  names.Add(2, "two");
  EXPECT_EQ(Required(names, 2, "absent"), "two");
  // The result is a reference into the dictionary, so assigning to it changes the stored entry.
  Required(names, 1, "absent") = "uno";  // the stored value itself
  EXPECT_EQ(names.find(1)->second, "uno");
  EXPECT_EQ(FailureOf([&] { Required(names, 3, "No name 3"); }), (Failure{0, "No name 3"}));

  std::vector<std::shared_ptr<int>> items{nullptr, std::make_shared<int>(4),
                                          std::make_shared<int>(9)};
  const auto any = [](const std::shared_ptr<int>&) { return true; };
  // The predicate accepts everything, yet the null at index 0 is not returned: missing elements
  // are passed over before the predicate is asked. The lambdas below dereference their argument
  // without a check and depend on this.
  EXPECT_EQ(Required(items, any, "none").get(), items[1].get());
  EXPECT_EQ(*Required(
                items, [](const auto& p) { return *p > 5; }, "none"),
            9);
  EXPECT_EQ(FailureOf([&] {
              Required(
                  items, [](const auto& p) { return *p > 9; }, "Too big");
            }),
            (Failure{0, "Too big"}));
  std::vector<int> numbers{1, 2, 3};
  // For a vector too the result is the element itself: the 2 at index 1 becomes 20.
  Required(
      numbers, [](int v) { return v == 2; }, "none") = 20;
  EXPECT_EQ(numbers[1], 20);
}

}  // namespace
}  // namespace game
