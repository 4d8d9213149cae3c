/*
 * Implements the limits put on a retry policy's answers, the two shared policies, and the counter
 * records. Counters flow from the atomics through ToDto into a record, and GetDelta compares that
 * record with the one sent last.
 */
#include "core/models/network/failover.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/immortal.h"

namespace core {

namespace {

int32_t At(const std::vector<int32_t>& values, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= values.size())
    throw base::IndexOutOfRangeException();
  return values[static_cast<size_t>(index)];
}

// With last 3 and current 5 the result is 2; with 5 and 5 it is 0, which is a value and not empty.
std::optional<int32_t> Diff(const std::optional<int32_t>& current,
                            const std::optional<int32_t>& last) {
  if (!last) return current;
  if (!current) return std::nullopt;
  return *current - *last;
}

std::optional<int32_t> NonZero(const std::atomic<int32_t>& counter) {
  // Loaded once, so the value tested against 0 is the value returned even if another thread raises
  // the counter meanwhile.
  int32_t value = counter.load();
  return value == 0 ? std::nullopt : std::optional<int32_t>(value);
}

}  // namespace

int32_t FailoverLimits::Retries(const IHttpFailover& policy) {
  // A policy answering 50 gives 10, and one answering -1 gives 0.
  return std::clamp(policy.Retries(), 0, kMaxRetries);
}

int32_t FailoverLimits::Timeout(const IHttpFailover& policy, int32_t retry,
                                int32_t commandTimeout) {
  int32_t timeout = policy.GetTimeout(retry);
  return timeout > 0 ? timeout : commandTimeout;
}

int32_t FailoverLimits::RetryTimeout(const IHttpFailover& policy, int32_t retry) {
  return std::max(policy.GetRetryTimeout(retry), 0);
}

const std::shared_ptr<HttpFailoverDisabled>& HttpFailoverDisabled::Instance() {
  // A function-local static makes the first call construct the instance exactly once, even with
  // concurrent callers.
  static base::NoDestructor<std::shared_ptr<HttpFailoverDisabled>> instance(
      new HttpFailoverDisabled());
  return instance.Get();
}

const std::shared_ptr<HttpFailoverPredefined>& HttpFailoverPredefined::Instance() {
  static base::NoDestructor<std::shared_ptr<HttpFailoverPredefined>> instance(
      new HttpFailoverPredefined({10000, 20000, 20000}, {2000, 5000}));
  return instance.Get();
}

HttpFailoverPredefined::HttpFailoverPredefined(std::vector<int32_t> timeouts,
                                               std::vector<int32_t> retryTimeouts)
    : _timeouts(std::move(timeouts)), _retryTimeouts(std::move(retryTimeouts)) {
  // The first attempt has no pause before it, hence one timeout more than pauses. Retries() is
  // derived from the timeouts alone, so a mismatch would let a permitted retry index past the
  // pauses.
  if (_timeouts.size() != _retryTimeouts.size() + 1) {
    throw base::ArgumentException("Timeouts and RetryTimeouts logic mismatch");
  }
}

int32_t HttpFailoverPredefined::GetTimeout(int32_t retry) const { return At(_timeouts, retry); }

int32_t HttpFailoverPredefined::GetRetryTimeout(int32_t retry) const {
  // Retries count from 1 and the array from 0: retry 1 reads 2000 and retry 2 reads 5000. Retry 0
  // becomes index -1 and throws.
  return At(_retryTimeouts, retry - 1);
}

std::optional<std::string> HttpFailoverPredefined::GetNextRequestId() {
  // fetch_add returns the value before the increment, so adding 1 makes the first id "1".
  // Concurrent callers get distinct ids.
  return std::to_string(_requestId.fetch_add(1) + 1);
}

FailoverStatisticsDto FailoverStatisticsDto::GetDelta(const FailoverStatisticsDto& lastSent) const {
  FailoverStatisticsDto delta;
  delta.ErrorsOnSend = Diff(ErrorsOnSend, lastSent.ErrorsOnSend);
  delta.RetryRequestsSent = Diff(RetryRequestsSent, lastSent.RetryRequestsSent);
  delta.Timeouts = Diff(Timeouts, lastSent.Timeouts);
  delta.TimeoutsOnRead = Diff(TimeoutsOnRead, lastSent.TimeoutsOnRead);
  delta.RequestsRestored = Diff(RequestsRestored, lastSent.RequestsRestored);
  delta.RequestsResponsesNotFound =
      Diff(RequestsResponsesNotFound, lastSent.RequestsResponsesNotFound);
  delta.ErrorsOnRestore = Diff(ErrorsOnRestore, lastSent.ErrorsOnRestore);
  return delta;
}

// Each counter is loaded separately, so increments made during the copy may show in some members
// and not in others.
FailoverStatisticsDto FailoverStatistics::ToDto() const {
  FailoverStatisticsDto dto;
  dto.ErrorsOnSend = NonZero(ErrorsOnSend);
  dto.RetryRequestsSent = NonZero(RetryRequestsSent);
  dto.Timeouts = NonZero(Timeouts);
  dto.TimeoutsOnRead = NonZero(TimeoutsOnRead);
  dto.RequestsRestored = NonZero(RequestsRestored);
  dto.RequestsResponsesNotFound = NonZero(RequestsResponsesNotFound);
  dto.ErrorsOnRestore = NonZero(ErrorsOnRestore);
  return dto;
}

}  // namespace core
