/*
 * Covers the retry policies of HTTP requests, the limits put around them and the failover
 * counters. A policy answers how many retries there are, how long an attempt may take, how long to
 * pause and which id to send. FailoverLimits reads a policy through the same calls and corrects
 * values out of range. The counters turn into a DTO whose empty fields are left out of the JSON,
 * which also serves for sending differences.
 */
#include "core/models/network/failover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "json/json_main.h"

namespace core {

// The policy is built and dropped at once, since just the constructor's check of the two arrays
// matters here.
struct HttpFailoverPredefinedTestAccess {
  static void Make(std::vector<int32_t> timeouts, std::vector<int32_t> retryTimeouts) {
    HttpFailoverPredefined policy(std::move(timeouts), std::move(retryTimeouts));
  }
};

namespace {

TEST(HttpFailoverTest, PredefinedHasThreeAttemptsAndNoFourth) {
  // Timeouts are indexed by attempt from 0, pauses by retry from 1. With 2 retries the valid
  // indexes are 0 to 2 and 1 to 2, so a pause for index 0 is refused as well as anything for index
  // 3.
  auto& policy = *HttpFailoverPredefined::Instance();
  EXPECT_EQ(policy.Retries(), 2);
  EXPECT_EQ(policy.GetTimeout(0), 10000);
  EXPECT_EQ(policy.GetRetryTimeout(1), 2000);
  EXPECT_EQ(policy.GetTimeout(1), 20000);
  EXPECT_EQ(policy.GetRetryTimeout(2), 5000);
  EXPECT_EQ(policy.GetTimeout(2), 20000);
  EXPECT_THROW(policy.GetTimeout(3), base::IndexOutOfRangeException);
  EXPECT_THROW(policy.GetRetryTimeout(3), base::IndexOutOfRangeException);
  EXPECT_THROW(policy.GetRetryTimeout(0), base::IndexOutOfRangeException);
}

TEST(HttpFailoverTest, PredefinedIdsFollowOneSequenceAcrossThreads) {
  auto& policy = *HttpFailoverPredefined::Instance();
  // Ids are decimal numbers from one shared counter, so the test compares with the previous id and
  // assumes no start value.
  auto first = std::stoll(*policy.GetNextRequestId());
  EXPECT_EQ(*policy.GetNextRequestId(), std::to_string(first + 1));

  std::vector<std::string> ids(200);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Each thread writes its own 50 slots, thread 2 for instance 100 to 149, so the vector needs
      // no lock and the id counter is the one thing contended.
      for (int i = 0; i < 50; ++i) ids[t * 50 + i] = *policy.GetNextRequestId();
    });
  }
  for (auto& thread : threads) thread.join();
  // std::unique finds only adjacent duplicates, so the ids must be sorted first; it returns end()
  // when there are none.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST(HttpFailoverTest, MismatchedArraysAreRefused) {
  try {
    // There must be one pause fewer than timeouts, as the first attempt has none before it: two
    // and two are refused, one and zero accepted below.
    HttpFailoverPredefinedTestAccess::Make({10000, 20000}, {2000, 5000});
    FAIL() << "no exception";
  } catch (const base::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "Timeouts and RetryTimeouts logic mismatch");
  }
  EXPECT_NO_THROW(HttpFailoverPredefinedTestAccess::Make({10000}, {}));
}

TEST(HttpFailoverTest, DisabledSendsNoIdsAndHasOneAttempt) {
  auto& policy = *HttpFailoverDisabled::Instance();
  EXPECT_EQ(policy.Retries(), 0);
  EXPECT_EQ(policy.GetTimeout(0), 30000);
  // Unlike the predefined policy, this one answers 0 for a retry it doesn't have instead of
  // throwing.
  EXPECT_EQ(policy.GetRetryTimeout(1), 0);
  EXPECT_FALSE(policy.GetNextRequestId().has_value());
}

// A policy that echoes whatever a server sent.
class EchoPolicy : public SilentHttpFailover {
 public:
  // Plain fields returned for any attempt number, so a test can feed values that no built-in
  // policy would give.
  int32_t retries = 0, timeout = 0, pause = 0;
  int32_t Retries() const override { return retries; }
  int32_t GetTimeout(int32_t) const override { return timeout; }
  int32_t GetRetryTimeout(int32_t) const override { return pause; }
  std::optional<std::string> GetNextRequestId() override { return "x"; }
};

TEST(HttpFailoverTest, LimitsBoundWhatAPolicyEchoes) {
  struct Case {
    int32_t retries, timeout, pause;
    int32_t wantRetries, wantTimeout, wantPause;
  };
  // Row one passes through untouched. In row two 1000 retries are capped, a timeout of 0 gives way
  // to the default 30000 and a pause of -5 becomes 0. Row three shows that negative retries become
  // 0.
  const Case cases[] = {
      {2, 10000, 2000, 2, 10000, 2000},
      {1000, 0, -5, FailoverLimits::kMaxRetries, 30000, 0},
      {-3, -1, 0, 0, 30000, 0},
  };
  for (const auto& c : cases) {
    EchoPolicy policy;
    policy.retries = c.retries;
    policy.timeout = c.timeout;
    policy.pause = c.pause;
    EXPECT_EQ(FailoverLimits::Retries(policy), c.wantRetries);
    EXPECT_EQ(FailoverLimits::Timeout(policy, 1, 30000), c.wantTimeout);
    EXPECT_EQ(FailoverLimits::RetryTimeout(policy, 1), c.wantPause);
  }
}

TEST(FailoverStatisticsTest, ZeroCountersWriteAnEmptyObject) {
  FailoverStatistics statistics;
  EXPECT_EQ(json::ToJsonStr(statistics.ToDto()), "{}");
  statistics.Timeouts += 5;
  statistics.ErrorsOnRestore += 1;
  EXPECT_EQ(json::ToJsonStr(statistics.ToDto()), R"({"t":5,"h":1})");
}

TEST(FailoverStatisticsTest, RecordReadsBackByItsKeys) {
  // Seven different values, so two swapped keys would show up as wrong numbers.
  auto dto =
      json::FromJsonStr<FailoverStatisticsDto>(R"({"s":1,"n":2,"t":3,"a":4,"d":5,"m":6,"h":7})");
  ASSERT_TRUE(dto.has_value());
  EXPECT_EQ(dto->ErrorsOnSend, 1);
  EXPECT_EQ(dto->RetryRequestsSent, 2);
  EXPECT_EQ(dto->Timeouts, 3);
  EXPECT_EQ(dto->TimeoutsOnRead, 4);
  EXPECT_EQ(dto->RequestsRestored, 5);
  EXPECT_EQ(dto->RequestsResponsesNotFound, 6);
  EXPECT_EQ(dto->ErrorsOnRestore, 7);
}

TEST(FailoverStatisticsTest, DeltaAgainstTheLastSentRecord) {
  FailoverStatisticsDto current;
  current.Timeouts = 5;
  current.RequestsRestored = 2;
  FailoverStatisticsDto last;
  last.Timeouts = 3;
  // Present only in the older record, so the delta must leave it empty rather than report -4.
  last.ErrorsOnSend = 4;

  auto delta = current.GetDelta(last);
  EXPECT_EQ(delta.Timeouts, 2);                  // both present: the difference
  EXPECT_EQ(delta.RequestsRestored, 2);          // nothing sent before: the current value
  EXPECT_FALSE(delta.ErrorsOnSend.has_value());  // empty now: empty
  EXPECT_EQ(current.GetDelta(FailoverStatisticsDto()), current);
  EXPECT_EQ(json::ToJsonStr(delta), R"({"t":2,"d":2})");
}

}  // namespace
}  // namespace core
