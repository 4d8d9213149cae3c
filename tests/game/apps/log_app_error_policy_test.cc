/*
 * Hands an exception pointer to each form of the policy's Handle while a log capture is alive,
 * then checks the captured records for count, level, exact message and the exception they carry.
 */
#include "game/apps/log_app_error_policy.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/app/service.h"
#include "support/log_capture.h"

namespace game::test {

// Outside the anonymous namespace, so that their full names are plain.
class PolicyProbeService : public core::Service {};
// Adds nothing to its base, so only a name taken from the object's dynamic type can tell the two
// apart.
class DerivedPolicyProbeService final : public PolicyProbeService {};

namespace {

using logging::LoggingLevel;

TEST(LogAppErrorPolicyTest, LogsEachFailureAsOneErrorNamingTheServiceByItsDynamicFullName) {
  struct Case {
    const char* label;
    std::shared_ptr<core::IService> service;
    std::string message;
  };
  const Case cases[] = {
      {"no service", nullptr, "App error in service <unknown>"},
      {"a service", std::make_shared<PolicyProbeService>(),
       "App error in service game::test::PolicyProbeService"},
      {"a subclass seen as its base", std::make_shared<DerivedPolicyProbeService>(),
       "App error in service game::test::DerivedPolicyProbeService"},
  };
  LogAppErrorPolicy policy;
  for (const Case& c : cases) {
    test_support::LogCapture logs;
    auto failure = std::make_exception_ptr(std::runtime_error("boom"));
    policy.Handle(c.service, failure);
    auto entries = logs.Logs();
    // Stops the test here when nothing was logged, since entries[0] below would read past the end
    // of an empty list.
    ASSERT_EQ(entries.size(), 1u) << c.label;
    EXPECT_EQ(entries[0].Level, LoggingLevel::Error) << c.label;
    EXPECT_EQ(entries[0].Message, c.message) << c.label;
    // Exception pointers are equal only when they refer to the same exception object, so a copy
    // with the same text would fail.
    EXPECT_EQ(entries[0].Exception, failure) << c.label;
  }
}

TEST(LogAppErrorPolicyTest, AFailureWithoutAServiceIsLoggedAsAnAppError) {
  test_support::LogCapture logs;
  auto failure = std::make_exception_ptr(std::runtime_error("boom"));
  // Without a service argument the message has no service part, whereas a null service above still
  // gives "in service <unknown>".
  LogAppErrorPolicy().Handle(failure);
  auto entries = logs.Logs();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, LoggingLevel::Error);
  EXPECT_EQ(entries[0].Message, "App error");
  EXPECT_EQ(entries[0].Exception, failure);
}

}  // namespace
}  // namespace game::test
