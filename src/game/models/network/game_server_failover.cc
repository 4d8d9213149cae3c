/*
 * Answers the retry questions of the HTTP layer from the server's settings record and counts what
 * happens to requests. Each counted event also raises a revision number. When a long poll starts,
 * the handler subscribed in OnInitialize compares that revision with the last one sent and, if it
 * has moved, attaches the increase of the counters to the poll's input.
 */
#include "game/models/network/game_server_failover.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/protocol/logic_exception_extensions.h"

namespace game {

namespace {

int32_t At(const std::vector<int32_t>& values, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= values.size()) {
    throw base::IndexOutOfRangeException();
  }
  return values[static_cast<size_t>(index)];
}

}  // namespace

GameServerHttpFailover::GameServerHttpFailover(
    std::shared_ptr<IAutoRefresh> autoRefresh,
    std::shared_ptr<ServerSettingsService> serverSettings)
    : _autoRefresh(std::move(autoRefresh)), _serverSettings(std::move(serverSettings)) {
  if (!_autoRefresh) throw base::ArgumentNullException("autoRefresh");
  if (!_serverSettings) throw base::ArgumentNullException("serverSettings");
}

int32_t GameServerHttpFailover::Retries() const {
  auto settings = Settings();
  if (!settings || !settings->Timeouts || settings->Timeouts->empty()) return 0;
  // The first entry belongs to the first attempt, so three timeouts mean two retries.
  return static_cast<int32_t>(settings->Timeouts->size()) - 1;
}

int32_t GameServerHttpFailover::GetTimeout(int32_t retry) const {
  auto settings = Settings();
  if (!settings || !settings->Timeouts) return 0;
  return At(*settings->Timeouts, retry);
}

int32_t GameServerHttpFailover::GetRetryTimeout(int32_t retry) const {
  if (retry < 1) throw base::InvalidOperationException("retry should be bigger than 0");
  auto settings = Settings();
  if (!settings || !settings->RetryTimeouts || settings->RetryTimeouts->empty()) return 0;
  // Pauses exist only between attempts, so retry 1 reads entry 0, while GetTimeout reads entry 0
  // for the first attempt.
  return At(*settings->RetryTimeouts, retry - 1);
}

std::optional<std::string> GameServerHttpFailover::GetNextRequestId() {
  // fetch_add returns the value before the increment; adding 1 makes the first id "1" and keeps
  // ids distinct across threads.
  return std::to_string(_requestId.fetch_add(1) + 1);
}

void GameServerHttpFailover::OnError(const std::exception_ptr& e) {
  // The conditional yields a reference to one of the two counters, so Raise increments the counter
  // itself and not a copy.
  Raise(LogicExceptionExtensions::IsLogic(e, ErrorCodes::NoResponseInCache)
            ? _statistics.RequestsResponsesNotFound
            : _statistics.ErrorsOnRestore);
}

base::Task GameServerHttpFailover::OnInitialize() {
  // A raise under way may still reach a failover being dropped: the handler holds it weakly.
  _onStartingSubscription = _autoRefresh->OnStarting.SubscribeScoped(
      [weak = weak_from_this()](IGameplayModel&, AutoRefreshInput& input, int32_t segmentId) {
        // The locked pointer keeps the failover alive until the handler returns.
        if (auto self = weak.lock()) {
          static_cast<GameServerHttpFailover&>(*self).OnAutoRefreshStarting(input, segmentId);
        }
      });
  return Service::OnInitialize();
}

base::Task GameServerHttpFailover::OnUninitialize() {
  _onStartingSubscription.Reset();
  return Service::OnUninitialize();
}

std::shared_ptr<const NetworkFailoverSettings> GameServerHttpFailover::Settings() const {
  // Callers hold the returned record in a local, so their size check and their read use the same
  // one.
  return _serverSettings->Get<NetworkFailoverSettings>();
}

void GameServerHttpFailover::Raise(std::atomic<int32_t>& counter) {
  // The counter goes up before the revision, so a thread that sees the new revision also finds the
  // count behind it.
  counter.fetch_add(1);
  _revision.fetch_add(1);
}

void GameServerHttpFailover::OnAutoRefreshStarting(AutoRefreshInput& input, int32_t segmentId) {
  auto signIn = _serverSettings->Get<SignInCredentials>();
  if (!signIn || segmentId != signIn->SegmentId) return;
  // The revision starts at 1 and the last sent one at 0, so the first poll of the own segment
  // uploads even when nothing has been counted.
  if (_lastSentRevision >= _revision.load()) return;
  auto statistics = _statistics.ToDto();
  input.FailoverStatistics = statistics.GetDelta(_lastSentStatistics);
  _lastSentRevision = _revision.load();
  // Keeps the very snapshot the delta was made from. With 3 timeouts sent and 5 now, the delta is
  // 2, and an event counted after the snapshot stays for a later delta.
  _lastSentStatistics = statistics;
}

}  // namespace game
