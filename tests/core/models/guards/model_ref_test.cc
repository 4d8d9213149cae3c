/*
 * Checks that a ModelRef can be made and followed only while a guard on the model is at hand, and
 * how such references compare. The fixture supplies a live read guard from an initialized service.
 * Two notions of equality are kept apart: operator== looks at the identity of the part, while
 * Equals and the hash look at its value.
 */
#include "core/models/guards/model_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "support/test_model.h"

namespace core::test {
namespace {

struct Part {
  std::string name;
  bool operator==(const Part&) const = default;
};

// Equality by identity only, as parts without an equality of their own have.
struct Opaque {};

}  // namespace
}  // namespace core::test

// Stands between the two namespace blocks because a std specialization can't be declared inside
// core::test. It hashes just the name, the same field that Part's equality compares, so equal
// parts hash alike.
template <>
struct std::hash<core::test::Part> {
  size_t operator()(const core::test::Part& part) const {
    return std::hash<std::string>()(part.name);
  }
};

namespace core::test {
namespace {

class ModelRefTest : public ::testing::Test {
 protected:
  static std::shared_ptr<TestModelService> Initialized() {
    logging::LogManager::TryInitializeDefault();
    auto service = std::make_shared<TestModelService>();
    service->Initialize();
    return service;
  }

  // Must stay declared before guard: members are initialized in this order and destroyed in
  // reverse, so the guard is taken from a live service and released before the fixture drops its
  // pointer.
  std::shared_ptr<TestModelService> service = Initialized();
  Guard<ITestModelReadonly> guard =
      static_cast<IGuardService<ITestModelReadonly>&>(*service).Read();
};

TEST_F(ModelRefTest, MadeAndFollowedOnlyWithAGuard) {
  auto part = std::make_shared<Part>(Part{"hero"});
  ModelRef<Part> reference = MakeRef(guard, part);
  EXPECT_EQ(reference.Get(guard), part);
  EXPECT_EQ(AsRef(part, guard), reference);
  EXPECT_FALSE(reference.IsNull());
  EXPECT_TRUE(ModelRef<Part>::Empty().IsNull());

  const Guard<TestModel> unacquired;
  // Covers both forms of absence, a default GuardRef and one made from a guard that was never
  // acquired; each must fail in Get and in the constructor.
  for (GuardRef<IModel> missing : {GuardRef<IModel>(), GuardRef<IModel>(unacquired)}) {
    try {
      reference.Get(missing);
      FAIL() << "followed without a guard";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "model");
    }
    EXPECT_THROW(ModelRef<Part>(missing, part), base::ArgumentNullException);
  }
}

TEST_F(ModelRefTest, IdentityEqualityAndHash) {
  auto hero = std::make_shared<Part>(Part{"hero"});
  auto twin = std::make_shared<Part>(Part{"hero"});
  const ModelRef<Part> a = MakeRef(guard, hero), b = MakeRef(guard, twin), empty;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(empty.Equals(ModelRef<Part>::Empty()));
  EXPECT_FALSE(empty.Equals(a));
  EXPECT_FALSE(a.Equals(empty));
  EXPECT_EQ(std::hash<ModelRef<Part>>()(empty), 0u);
  EXPECT_EQ(std::hash<ModelRef<Part>>()(a), std::hash<ModelRef<Part>>()(b));

  auto first = std::make_shared<Opaque>(), second = std::make_shared<Opaque>();
  EXPECT_FALSE(MakeRef(guard, first).Equals(MakeRef(guard, second)));
  EXPECT_TRUE(MakeRef(guard, first).Equals(MakeRef(guard, first)));
  std::unordered_set<ModelRef<Opaque>> set{MakeRef(guard, first), MakeRef(guard, first)};
  // Two references made separately to one part collapse to a single entry, since both their hash
  // and their equality agree.
  EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace core::test
