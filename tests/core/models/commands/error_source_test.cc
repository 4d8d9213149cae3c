/*
 * Checks two small value types: the policy that says how an error is handled, and the source that
 * says where it came from. The tests build values through constructors, named constants and
 * factories and compare them by their fields.
 */
#include "core/models/commands/error_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/models/commands/error_handle_policy.h"

namespace core {
namespace {

// Empty braces must give the same value as the named default, with no relogin required.
TEST(ErrorHandlePolicyTest, ValueInitialisedPolicyIsDefault) {
  ErrorHandlePolicy policy{};
  EXPECT_EQ(policy, ErrorHandlePolicy::Default);
  EXPECT_EQ(policy.Type(), ErrorPolicyType::Default);
  EXPECT_FALSE(policy.ReloginRequired());
}

TEST(ErrorHandlePolicyTest, NamedPoliciesAndEquality) {
  EXPECT_EQ(ErrorHandlePolicy::Silent, ErrorHandlePolicy(ErrorPolicyType::Silent, false));
  EXPECT_NE(ErrorHandlePolicy::Silent, ErrorHandlePolicy::Default);
  // Equality compares both fields.
  EXPECT_NE(ErrorHandlePolicy(ErrorPolicyType::Default, true), ErrorHandlePolicy::Default);
  EXPECT_NE(ErrorHandlePolicy(ErrorPolicyType::Silent, true), ErrorHandlePolicy::Silent);
}

TEST(ErrorSourceTest, FactoriesKeepTheSourceAndFixTheType) {
  struct Case {
    // Holds a static factory, so one loop can check the four of them.
    std::function<ErrorSource(std::string)> factory;
    ErrorSourceType type;
  };
  const Case cases[] = {
      {ErrorSource::Auth, ErrorSourceType::Auth},
      {ErrorSource::Game, ErrorSourceType::Game},
      {ErrorSource::AutoRefresh, ErrorSourceType::AutoRefresh},
      {ErrorSource::Billing, ErrorSourceType::Billing},
  };
  for (const Case& c : cases) {
    for (std::string source : {"Login", "Scene.UseBed", ""}) {
      ErrorSource made = c.factory(source);
      EXPECT_EQ(made.Source(), source);
      EXPECT_EQ(made.Type(), c.type);
      EXPECT_EQ(made, ErrorSource(source, c.type));
    }
  }
  // The same name under another type is a different source.
  EXPECT_NE(ErrorSource::Auth("Login"), ErrorSource::Game("Login"));
}

}  // namespace
}  // namespace core
