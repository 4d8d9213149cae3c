/*
 * Checks the last step before the analytics SDK: what the Firebase wrapper passes on for events,
 * user, session and screen calls. A recording SDK keeps the calls, and a console subscription
 * collects error messages, including the one written while the wrapper is constructed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "plugins/analytics/firebase.h"
#include "support/recording_analytics_sdk.h"

namespace plugins {
namespace {

using platform::analytics::AnalyticsParameter;
using test_support::RecordedAnalyticsCall;
using test_support::RecordingAnalyticsSdk;

// Member order matters here. The error list must exist before the subscription that fills it, and
// both the subscription and the SDK must exist before the wrapper, whose constructor already
// writes to the console.
class FirebaseWrapperTest : public ::testing::Test {
 protected:
  FirebaseWrapperTest()
      : consoleErrors(),
        _console(platform::engine::Console::MessageLogged.SubscribeScoped(
            [this](platform::engine::ConsoleMessageType type, const std::string& text) {
              // The wrapper's success message is also logged with the Error type, so it passes
              // this filter and takes index 0 in every test.
              if (type == platform::engine::ConsoleMessageType::Error)
                consoleErrors.push_back(text);
            })),
        wrapper(sdk) {}

  std::vector<std::string> consoleErrors;

 private:
  platform::engine::Console::MessageEvent::Subscription _console;

 protected:
  std::shared_ptr<RecordingAnalyticsSdk> sdk = std::make_shared<RecordingAnalyticsSdk>();
  FirebaseWrapper wrapper;
};

// Parameters are grouped by type, and insertion order holds only inside a group. "count" is added
// first but is sent fourth, after both strings and the double, and before "n". Integers reach the
// SDK as 64-bit values.
TEST_F(FirebaseWrapperTest, AnEventSendsItsStringsThenDoublesThenIntegersUnderAFilteredName) {
  EXPECT_EQ(consoleErrors, std::vector<std::string>{"Success initialization for Firebase!!!"});
  FirebaseWrapper::FirebaseParams params;
  params.Add("count", 2).Add("Error Code", "x").Add("ratio", 0.5).Add("b", "y").Add("n", 1);
  wrapper.LogEvent("Memory Report!", params);
  const std::vector<AnalyticsParameter> expected{{"Error_Code", std::string("x")},
                                                 {"b", std::string("y")},
                                                 {"ratio", 0.5},
                                                 {"count", std::int64_t{2}},
                                                 {"n", std::int64_t{1}}};
  EXPECT_EQ(sdk->Calls(),
            (std::vector<RecordedAnalyticsCall>{{"Event", {"Memory_Report"}, expected}}));
}

// The session id has no SDK call of its own; it travels as a user property under
// kSessionIdProperty. The timeout is passed on without converting its unit.
TEST_F(FirebaseWrapperTest, UserSessionAndScreenReachTheSdkAsGiven) {
  wrapper.SetUserId("um-7");
  wrapper.SetSessionId("s1");
  wrapper.SetSessionTimeout(300000);
  wrapper.LogScreen("BankTab", "Form");
  const std::vector<RecordedAnalyticsCall> expected{
      {"SetUserId", {"um-7"}, {}},
      {"SetUserProperty", {std::string(FirebaseWrapper::kSessionIdProperty), "s1"}, {}},
      {"SetSessionTimeout", {"300000"}, {}},
      {"Screen", {"BankTab", "Form"}, {}}};
  EXPECT_EQ(sdk->Calls(), expected);
}

// This form filters the event name but not the key: "a b" becomes "a_b" while "Raw Key" keeps its
// blank.
TEST_F(FirebaseWrapperTest, TheOneParameterFormKeepsItsKeyAndRefusesAMissingValue) {
  wrapper.LogEvent("a b", "Raw Key", std::string_view("v"));
  wrapper.LogEvent("a b", "k", 3);
  wrapper.LogEvent("a b", "k", 2.5);
  // A null value has no type to send, so no event goes out and an error is written instead. Hence
  // four calls here but three expected events.
  wrapper.LogEvent("a b", "k", nullptr);
  const std::vector<RecordedAnalyticsCall> expected{
      {"Event", {"a_b"}, {{"Raw Key", std::string("v")}}},
      {"Event", {"a_b"}, {{"k", std::int64_t{3}}}},
      {"Event", {"a_b"}, {{"k", 2.5}}}};
  EXPECT_EQ(sdk->Calls(), expected);
  // The first entry is the message from construction, the second the refused value. That text
  // quotes the event name as the caller gave it, before filtering.
  ASSERT_EQ(consoleErrors.size(), 2u);
  EXPECT_EQ(consoleErrors[1], "Could not cast value to correct Firebase Type. Event name = a b");
}

}  // namespace
}  // namespace plugins
