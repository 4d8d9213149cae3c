// The SDK's waiting calls: each answer reaches its call's callback once, outside the table's
// lock; other answers are dropped with a Warn that never carries their text.

#include "platform/helpdesk/response_dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/helpdesk/raw_json.h"
#include "support/log_capture.h"

namespace platform::helpdesk {
namespace {

// Copies what a callback was given, so the test can look at it after Dispatch returns.
struct Delivery {
  RawValue value;
  std::optional<HelpDeskError> error;
};

TEST(ResponseDispatcherTest, AnAnswerReachesItsCallbackOnceAndASecondIsDropped) {
  ResponseDispatcher dispatcher;
  std::vector<Delivery> first;
  std::vector<Delivery> second;
  const std::string firstId =
      dispatcher.Add([&first](const RawValue& value, std::optional<HelpDeskError> error) {
        first.push_back({value, std::move(error)});
      });
  const std::string secondId =
      dispatcher.Add([&second](const RawValue& value, std::optional<HelpDeskError> error) {
        second.push_back({value, std::move(error)});
      });
  EXPECT_NE(firstId, secondId);

  // The second call is answered first, so answers must be matched by id and not by the order of
  // the calls.
  EXPECT_TRUE(
      dispatcher.Dispatch(FormatAnswer({secondId, RawValue(), HelpDeskError{404, "Not found"}})));
  EXPECT_TRUE(dispatcher.Dispatch(FormatAnswer({firstId, RawValue::Integer(5), std::nullopt})));
  // Capturing starts only now, so the warning found below comes from the repeated answer.
  test_support::LogCapture logs;
  EXPECT_FALSE(dispatcher.Dispatch(FormatAnswer({firstId, RawValue::Integer(6), std::nullopt})));

  ASSERT_EQ(first.size(), 1u);
  // Still 5: the repeat that carried 6 did not reach the callback.
  EXPECT_EQ(first[0].value, RawValue::Integer(5));
  EXPECT_FALSE(first[0].error);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].error, (HelpDeskError{404, "Not found"}));
  // Dispatch takes a call out of the table when it is answered, with a value or with an error
  // alike.
  EXPECT_EQ(dispatcher.PendingCount(), 0u);
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn, "no call waits for it"));
}

TEST(ResponseDispatcherTest, AnswersThatDoNotParseAreDroppedWithoutTheirText) {
  ResponseDispatcher dispatcher;
  int calls = 0;
  dispatcher.Add([&calls](const RawValue&, const std::optional<HelpDeskError>&) { ++calls; });
  test_support::LogCapture logs;
  // In turn: not JSON, an id that is a number, and no id at all. None of them names a call, so
  // none may reach the waiting callback.
  for (const char* bad :
       {"token-secret", R"({"r":1,"v":"token-secret"})", R"({"v":"token-secret"})"}) {
    EXPECT_FALSE(dispatcher.Dispatch(bad)) << bad;
  }
  EXPECT_EQ(calls, 0);
  // The call keeps waiting, so a bad answer does not use it up and a proper one can still arrive.
  EXPECT_EQ(dispatcher.PendingCount(), 1u);
  // One log entry for each bad answer, and the loop below requires each to be a Warn without the
  // text.
  ASSERT_EQ(logs.Logs().size(), 3u);
  for (const auto& log : logs.Logs()) {
    EXPECT_EQ(log.Level, logging::LoggingLevel::Warn);
    EXPECT_EQ(log.Entry.find("token-secret"), std::string::npos) << log.Entry;
  }
}

TEST(ResponseDispatcherTest, ACallbackMayStartTheNextCall) {
  ResponseDispatcher dispatcher;
  std::string next;
  const std::string id = dispatcher.Add([&](const RawValue&, const std::optional<HelpDeskError>&) {
    // Add needs the same table that Dispatch is working on. If Dispatch held its lock during the
    // callback, this call would block on it.
    next = dispatcher.Add([](const RawValue&, const std::optional<HelpDeskError>&) {});
  });
  EXPECT_TRUE(dispatcher.Dispatch(FormatAnswer({id, RawValue(), std::nullopt})));
  EXPECT_FALSE(next.empty()) << "the table is free while the callback runs";
  // The answered call is already gone, so the one left is the call added by the callback.
  EXPECT_EQ(dispatcher.PendingCount(), 1u);
  // A null callback is refused when it is added, not later when its answer comes.
  EXPECT_THROW(dispatcher.Add(nullptr), base::ArgumentNullException);
}

}  // namespace
}  // namespace platform::helpdesk
