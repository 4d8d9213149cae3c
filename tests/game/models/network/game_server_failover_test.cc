/*
 * Checks the retry plan that the failover takes from the server settings and the counters it
 * uploads. Timeouts, pauses and the signed-in segment are read from the settings service when
 * needed, so a test may change them after the failover exists. After Initialize, each long poll
 * started for the signed-in segment picks up what the counters gained since the previous upload.
 * Uninitialize ends that, and request ids are numbered separately by each failover object.
 */
#include "game/models/network/game_server_failover.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/sign_in_credentials.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"

namespace game {
namespace {

class GameServerHttpFailoverTest : public ::testing::Test {
 protected:
  // A test that uninitializes the failover itself must reset _initialized, or it would be
  // uninitialized a second time here.
  void TearDown() override {
    if (_initialized) _failover->Uninitialize();
    _serverSettings->Clear();
  }

  // A nullopt list means the server sent no such setting, which is not the same as an empty list.
  void PutSettings(std::optional<std::vector<int32_t>> timeouts,
                   std::optional<std::vector<int32_t>> retryTimeouts) {
    auto settings = std::make_shared<NetworkFailoverSettings>();
    settings->Timeouts = std::move(timeouts);
    settings->RetryTimeouts = std::move(retryTimeouts);
    _serverSettings->Put(settings);
  }

  void SignIn(int32_t segmentId) {
    auto signIn = std::make_shared<SignInCredentials>();
    signIn->SegmentId = segmentId;
    _serverSettings->Put(signIn);
  }

  void Initialize() {
    _failover->Initialize();
    _initialized = true;
  }

  std::shared_ptr<test::FakeAutoRefresh> _autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> _serverSettings = ServerSettingsService::Create();
  // Built from the two members above, so it has to be declared after them.
  std::shared_ptr<GameServerHttpFailover> _failover =
      std::make_shared<GameServerHttpFailover>(_autoRefresh, _serverSettings);
  bool _initialized = false;
};

// Retries is the number of timeouts less one: 3 - 1 = 2. Timeouts are indexed by attempt from 0,
// while pauses are indexed by retry from 1, so retry 1 waits for the first pause, 2000. An index
// past the end of a configured list throws.
TEST_F(GameServerHttpFailoverTest, FollowsTheServersTimeoutsAndPauses) {
  PutSettings(std::vector<int32_t>{10000, 20000, 20000}, std::vector<int32_t>{2000, 5000});
  EXPECT_EQ(_failover->Retries(), 2);
  EXPECT_EQ(_failover->GetTimeout(0), 10000);
  EXPECT_EQ(_failover->GetRetryTimeout(1), 2000);
  EXPECT_EQ(_failover->GetTimeout(1), 20000);
  EXPECT_EQ(_failover->GetRetryTimeout(2), 5000);
  EXPECT_EQ(_failover->GetTimeout(2), 20000);
  EXPECT_THROW(_failover->GetTimeout(3), base::IndexOutOfRangeException);
  EXPECT_THROW(_failover->GetRetryTimeout(3), base::IndexOutOfRangeException);
  try {
    // Attempt 0 is the first send and has no pause before it, so asking for one is a misuse with
    // its own exception rather than an index error.
    _failover->GetRetryTimeout(0);
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "retry should be bigger than 0");
  }
}

// Absent settings give zeros instead of throwing, unlike an index beyond a list that is present.
TEST_F(GameServerHttpFailoverTest, MissingOrShortSettingsMeanNoRetriesOrNoPauses) {
  EXPECT_EQ(_failover->Retries(), 0);
  EXPECT_EQ(_failover->GetTimeout(0), 0);
  EXPECT_EQ(_failover->GetRetryTimeout(1), 0);

  PutSettings(std::vector<int32_t>{5000, 7000}, std::nullopt);
  EXPECT_EQ(_failover->Retries(), 1);
  EXPECT_EQ(_failover->GetRetryTimeout(1), 0);  // retried at once
}

TEST_F(GameServerHttpFailoverTest, OneTimeoutGivesNoRetries) {
  PutSettings(std::vector<int32_t>{5000}, std::vector<int32_t>{});
  EXPECT_EQ(_failover->Retries(), 0);
  EXPECT_EQ(_failover->GetTimeout(0), 5000);
}

TEST_F(GameServerHttpFailoverTest, RequestIdsNumberTheRun) {
  EXPECT_EQ(_failover->GetNextRequestId(), "1");
  EXPECT_EQ(_failover->GetNextRequestId(), "2");
  auto another = std::make_shared<GameServerHttpFailover>(_autoRefresh, _serverSettings);
  EXPECT_EQ(another->GetNextRequestId(), "1");  // a restart starts afresh
}

// A parallel count of 0 falls back to 10, while a positive one such as 3 is used as it is.
TEST(NetworkFailoverSettingsTest, ReadsItsKeysAndDefaultsTheParallelCount) {
  auto settings = *json::FromJsonStr<NetworkFailoverSettings>(
      R"({"t":[1,2],"r":[3],"b":[4],"i":[5],"s":6,"p":0})");
  EXPECT_EQ(settings.Timeouts, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(settings.RetryTimeouts, (std::vector<int32_t>{3}));
  EXPECT_EQ(settings.BundleTimeouts, (std::vector<int32_t>{4}));
  EXPECT_EQ(settings.BundleRequestIntervals, (std::vector<int32_t>{5}));
  EXPECT_EQ(settings.MinInternetSpeedSupported, 6);
  EXPECT_EQ(settings.GetMaxParallelProcessingCount(), 10);
  settings.MaxParallelProcessingCount = 3;
  EXPECT_EQ(settings.GetMaxParallelProcessingCount(), 3);
}

TEST_F(GameServerHttpFailoverTest, UploadsTheCountersIncreaseWithTheOwnSegmentsLongPoll) {
  SignIn(2);
  Initialize();

  // Nine reports are made here, and the counts expected in the upload below add up to nine: 1 + 2
  // + 1 + 1 + 1 + 1 + 2.
  _failover->OnSendError();
  _failover->OnRetrySent();
  _failover->OnRetrySent();
  _failover->OnTimeout();
  _failover->OnTimeoutOnRead();
  _failover->OnRequestResultRestored();
  _failover->OnError(std::make_exception_ptr(core::LogicException(-50, "no response")));
  _failover->OnError(std::make_exception_ptr(core::LogicException(9, "relogin")));
  _failover->OnError(std::make_exception_ptr(base::TimeoutException("late")));

  // Polling another segment first also shows that it does not use up the increase, since segment 2
  // still receives all of it next.
  EXPECT_FALSE(_autoRefresh->StartLongPoll(3).FailoverStatistics);  // another segment
  auto first = _autoRefresh->StartLongPoll(2);
  // The counters travel beside the user envelope of the long poll.
  EXPECT_EQ(json::ToJsonStr(first),
            R"({"failstats":{"s":1,"n":2,"t":1,"a":1,"d":1,"m":1,"h":2},"r":0,)"
            R"("t":-62135596800000,"j":0})");

  EXPECT_FALSE(_autoRefresh->StartLongPoll(2).FailoverStatistics);  // nothing changed since

  _failover->OnTimeout();
  auto second = _autoRefresh->StartLongPoll(2);
  // Differences from the previous upload, not totals: timeouts went from 1 to 2 and give 1, and
  // the counters that did not move give 0.
  EXPECT_EQ(json::ToJsonStr(second.FailoverStatistics),
            R"({"s":0,"n":0,"t":1,"a":0,"d":0,"m":0,"h":0})");

  _failover->Uninitialize();
  _initialized = false;
  _failover->OnTimeout();
  EXPECT_FALSE(_autoRefresh->StartLongPoll(2).FailoverStatistics);  // unsubscribed
}

TEST_F(GameServerHttpFailoverTest, CountersAndIdsHoldUnderConcurrentReports) {
  SignIn(0);
  Initialize();
  std::vector<std::thread> threads;
  // Each thread appends to its own list, so the lists need no lock and only the failover is
  // shared.
  std::vector<std::vector<std::string>> ids(4);
  for (size_t t = 0; t < ids.size(); ++t) {
    // t is captured by value because the loop changes it while earlier threads are still running.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        _failover->OnTimeout();
        ids[t].push_back(*_failover->GetNextRequestId());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> distinct;
  for (const auto& list : ids) distinct.insert(list.begin(), list.end());
  // 4 threads x 500 ids = 2000; a set drops duplicates, so a repeated id would make it smaller.
  EXPECT_EQ(distinct.size(), 2000u);
  // Counters that were never touched are left out of the first upload, so only the timeouts
  // appear.
  EXPECT_EQ(json::ToJsonStr(_autoRefresh->StartLongPoll(0).FailoverStatistics), R"({"t":2000})");
}

// Without sign-in credentials there is no own segment, so even a poll for segment 0 does not
// match.
TEST_F(GameServerHttpFailoverTest, WithoutSignInNoLongPollCarriesCounters) {
  Initialize();
  _failover->OnTimeout();
  EXPECT_FALSE(_autoRefresh->StartLongPoll(0).FailoverStatistics);
}

}  // namespace
}  // namespace game
