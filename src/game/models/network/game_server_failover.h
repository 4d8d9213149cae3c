#pragma once

// The retry policy of game-server requests, configured by the server itself: attempt timeouts
// and retry pauses come from NetworkFailoverSettings (read anew on every question), request ids
// number the requests of one application run, and the counters of what happened to requests go
// back to the server with the long poll of the player's own segment.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/models/network/failover.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/settings/network_failover_settings.h"

namespace game {

// Counters, revision and request ids change by atomic increments from any thread. The upload
// runs on the thread that starts the long poll, which alone touches the last-sent snapshot.
class GameServerHttpFailover final : public core::Service, public core::IHttpFailover {
 public:
  GameServerHttpFailover(std::shared_ptr<IAutoRefresh> autoRefresh,
                         std::shared_ptr<ServerSettingsService> serverSettings);

  // The length of Timeouts minus one; 0 without the record or with no Timeouts.
  int32_t Retries() const override;
  // Entry `retry` of Timeouts; 0 without them; IndexOutOfRangeException beyond them.
  int32_t GetTimeout(int32_t retry) const override;
  // InvalidOperationException "retry should be bigger than 0" below 1; 0 without RetryTimeouts
  // or with none; IndexOutOfRangeException beyond them.
  int32_t GetRetryTimeout(int32_t retry) const override;
  // "1", "2", ... for the run.
  std::optional<std::string> GetNextRequestId() override;

  void OnSendError() override { Raise(_statistics.ErrorsOnSend); }
  void OnRetrySent() override { Raise(_statistics.RetryRequestsSent); }
  void OnTimeout() override { Raise(_statistics.Timeouts); }
  void OnTimeoutOnRead() override { Raise(_statistics.TimeoutsOnRead); }
  void OnRequestResultRestored() override { Raise(_statistics.RequestsRestored); }
  // A LogicException NoResponseInCache counts as RequestsResponsesNotFound, any other failure as
  // ErrorsOnRestore.
  void OnError(const std::exception_ptr& e) override;

 protected:
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  std::shared_ptr<const NetworkFailoverSettings> Settings() const;
  void Raise(std::atomic<int32_t>& counter);
  // Puts the counters' increase since the last upload into a long poll of the own segment.
  void OnAutoRefreshStarting(AutoRefreshInput& input, int32_t segmentId);

  const std::shared_ptr<IAutoRefresh> _autoRefresh;
  const std::shared_ptr<ServerSettingsService> _serverSettings;
  core::FailoverStatistics _statistics;
  std::atomic<int64_t> _revision{1};
  std::atomic<int64_t> _requestId{0};
  core::FailoverStatisticsDto _lastSentStatistics;
  int64_t _lastSentRevision = 0;
  // After _autoRefresh, which keeps the event alive.
  decltype(IAutoRefresh::OnStarting)::Subscription _onStartingSubscription;
};

}  // namespace game
