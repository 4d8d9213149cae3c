#pragma once

// Retry policies of the transport strategies and the failover counters the game server's policy
// keeps and uploads. A policy says how many times a failed request may be retried, how long each
// attempt may take, how long to pause before each retry and which request id lets the server
// answer a repeated request from its stored results; the strategy reports back what happened.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace core {

class IHttpFailover {
 public:
  virtual ~IHttpFailover() = default;

  // How many retries follow a failed first attempt; above 0 also means request ids are sent.
  virtual int32_t Retries() const = 0;
  // The timeout of attempt `retry` in milliseconds (0 is the first attempt).
  virtual int32_t GetTimeout(int32_t retry) const = 0;
  // The pause before retry `retry` in milliseconds (1 for the first retry); 0 retries at once.
  virtual int32_t GetRetryTimeout(int32_t retry) const = 0;
  // A new id for the first attempt of a command; none when the policy sends no ids.
  virtual std::optional<std::string> GetNextRequestId() = 0;

  virtual void OnSendError() = 0;                         // writing a request failed
  virtual void OnRetrySent() = 0;                         // a retry was sent
  virtual void OnTimeout() = 0;                           // a first attempt timed out
  virtual void OnTimeoutOnRead() = 0;                     // ... after reply bytes had been read
  virtual void OnRequestResultRestored() = 0;             // a retry succeeded
  virtual void OnError(const std::exception_ptr& e) = 0;  // the command failed for good
};

// What the strategies take of a policy's answers. A policy may echo what a server sent, so the
// strategies bound it: at most kMaxRetries retries, an attempt timeout of 0 or less falls back
// to the command's own, a negative pause is no pause.
struct FailoverLimits {
  static constexpr int32_t kMaxRetries = 10;

  static int32_t Retries(const IHttpFailover& policy);
  static int32_t Timeout(const IHttpFailover& policy, int32_t retry, int32_t commandTimeout);
  static int32_t RetryTimeout(const IHttpFailover& policy, int32_t retry);
};

// A policy that ignores what the strategy reports.
class SilentHttpFailover : public IHttpFailover {
 public:
  void OnSendError() override {}
  void OnRetrySent() override {}
  void OnTimeout() override {}
  void OnTimeoutOnRead() override {}
  void OnRequestResultRestored() override {}
  void OnError(const std::exception_ptr&) override {}
};

// No retries: one attempt with the command's own timeout, no request ids, reports ignored.
class HttpFailoverDisabled final : public SilentHttpFailover {
 public:
  // The shared instance; never destroyed.
  static const std::shared_ptr<HttpFailoverDisabled>& Instance();

  int32_t Retries() const override { return 0; }
  int32_t GetTimeout(int32_t) const override { return 30000; }
  int32_t GetRetryTimeout(int32_t) const override { return 0; }
  std::optional<std::string> GetNextRequestId() override { return std::nullopt; }

 private:
  HttpFailoverDisabled() = default;
};

// Two retries: attempts of 10000, 20000 and 20000 ms with pauses of 2000 and 5000 ms; ids "1",
// "2", ... from one process-wide sequence. An index beyond the arrays is IndexOutOfRangeException.
class HttpFailoverPredefined final : public SilentHttpFailover {
 public:
  // The shared instance; never destroyed.
  static const std::shared_ptr<HttpFailoverPredefined>& Instance();

  int32_t Retries() const override { return static_cast<int32_t>(_timeouts.size()) - 1; }
  int32_t GetTimeout(int32_t retry) const override;
  int32_t GetRetryTimeout(int32_t retry) const override;
  std::optional<std::string> GetNextRequestId() override;

 private:
  friend struct HttpFailoverPredefinedTestAccess;

  // ArgumentException "Timeouts and RetryTimeouts logic mismatch" unless `timeouts` has exactly
  // one entry more than `retryTimeouts`.
  HttpFailoverPredefined(std::vector<int32_t> timeouts, std::vector<int32_t> retryTimeouts);

  std::atomic<int64_t> _requestId{0};
  const std::vector<int32_t> _timeouts;
  const std::vector<int32_t> _retryTimeouts;
};

// The wire record of the counters: a member is written only when it has a value.
struct FailoverStatisticsDto {
  std::optional<int32_t> ErrorsOnSend;
  std::optional<int32_t> RetryRequestsSent;
  std::optional<int32_t> Timeouts;
  std::optional<int32_t> TimeoutsOnRead;
  std::optional<int32_t> RequestsRestored;
  std::optional<int32_t> RequestsResponsesNotFound;
  std::optional<int32_t> ErrorsOnRestore;

  // Member by member, this record against the one sent last (an empty record at first): an
  // empty last value gives the current one; an empty current value gives empty; otherwise the
  // difference.
  FailoverStatisticsDto GetDelta(const FailoverStatisticsDto& lastSent) const;

  bool operator==(const FailoverStatisticsDto&) const = default;

  JSON_RECORD(FailoverStatisticsDto, JF(ErrorsOnSend, "s"), JF(RetryRequestsSent, "n"),
              JF(Timeouts, "t"), JF(TimeoutsOnRead, "a"), JF(RequestsRestored, "d"),
              JF(RequestsResponsesNotFound, "m"), JF(ErrorsOnRestore, "h"));
};

// The counters, raised atomically by their owner from any thread.
struct FailoverStatistics {
  std::atomic<int32_t> ErrorsOnSend{0};
  std::atomic<int32_t> RetryRequestsSent{0};
  std::atomic<int32_t> Timeouts{0};
  std::atomic<int32_t> TimeoutsOnRead{0};
  std::atomic<int32_t> RequestsRestored{0};
  std::atomic<int32_t> RequestsResponsesNotFound{0};
  std::atomic<int32_t> ErrorsOnRestore{0};

  // A counter of 0 is an empty member.
  FailoverStatisticsDto ToDto() const;
};

}  // namespace core
