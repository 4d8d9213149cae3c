/*
 * Keeps long polls going for the enabled segments: TryStart gives each listed segment a turn,
 * which starts a poll, waits, or aborts a poll that hangs. The command's callbacks come back to
 * the segment, which adjusts its own timing and then raises the service's events for the modules.
 * The running-command slot decides which poll may change the segment, and the time reading decides
 * whether a turn may start the next one. The mutex covers the segment map, while the published id
 * array is read without it.
 */
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"

#include <string>
#include <utility>

#include "base/clock.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_cmd.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AutoRefreshLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AutoRefresh");
  return log;
}

std::shared_ptr<core::ILogicCmd<>> CreateAutoRefreshCmd(int32_t segmentId,
                                                        bool forceRefreshRequired,
                                                        AutoRefreshCallbacks callbacks) {
  using Cmd = GameLogicCmd<AutoRefreshInput, AutoRefreshOutput>;
  auto cmd = std::make_shared<AutoRefreshCmd>(segmentId, forceRefreshRequired,
                                              std::move(callbacks.starting));
  cmd->IfOk([succeeded = std::move(callbacks.succeeded)](Cmd& self) {
       succeeded(self, self.Input()->Value, self.Output()->Value);
     })
      .IfError([failed = std::move(callbacks.failed)](Cmd& self) {
        // A failure before the request was built has no request: the modules get an empty one.
        AutoRefreshInput none;
        failed(self, self.Input() ? self.Input()->Value : none, self.Exception());
      })
      .IfFinished([finished = std::move(callbacks.finished)](Cmd& self) { finished(self); });
  return cmd;
}

// Raises `raise` under the model's edit guard, or the one the thread holds. A throwing handler
// is logged and goes no further: the poll's other steps still run.
template <class F>
void RaiseUnderGuard(core::IGuardService<IGameplayModel>& models, std::string_view what,
                     F&& raise) {
  logging::CatchAndLog(
      AutoRefreshLog(),
      [&] {
        // The guard is taken inside the logged call, so an exception from getting it is logged
        // like a handler's error.
        auto guard = models.EditOrUseCurrent();
        raise(*guard.Model());
      },
      "AutoRefresh: {0} handler error", what);
}

}  // namespace

AutoRefreshSegment::AutoRefreshSegment(std::weak_ptr<AutoRefresh> service, int32_t segmentId)
    : _service(std::move(service)), _segmentId(segmentId) {}

void AutoRefreshSegment::Turn() {
  std::shared_ptr<AutoRefresh> service = _service.lock();
  if (!service) return;
  std::shared_ptr<core::ILogicCmd<>> running = _refreshCmd.load();
  if (!running) {
    // With kNone the poll starts at once. With a reading of 10000, a turn at 40000 is 30000 ms
    // later and waits, while one at 55000 starts. A negative difference doesn't hold the segment
    // back.
    int32_t refreshTime = _refreshTimeMs.load();
    if (refreshTime != kNone) {
      int32_t sinceMs = base::TickCountDifference(base::TickCount(), refreshTime);
      if (sinceMs >= 0 && sinceMs < AutoRefresh::RetryTimeoutMs) return;
    }
    _anotherRefreshIsActive.Restart();
    std::shared_ptr<core::ILogicCmd<>> cmd =
        service->createCommand(_segmentId, service->ForceRefreshRequired(), BindCallbacks());
    // The command and its start time are set before Execute, because a callback run inside that
    // call must find its poll current, and the time it writes must not be overwritten.
    _refreshCmd.store(cmd);
    _refreshTimeMs.store(base::TickCount());
    cmd->Execute();
  } else if (_anotherRefreshIsActive.Use()) {
    service->Report("AutoRefreshManualAbort");
    // The slot is emptied before Abort, so the aborted poll is no longer current and its failure
    // can't start a pause. With kNone set, the next turn may start a new poll at once.
    _refreshCmd.store(nullptr);
    _refreshTimeMs.store(kNone);
    running->Abort();
  }
}

AutoRefreshCallbacks AutoRefreshSegment::BindCallbacks() {
  std::weak_ptr<AutoRefreshSegment> weak = weak_from_this();
  AutoRefreshCallbacks callbacks;
  callbacks.starting = [weak](AutoRefreshInput& input) {
    auto self = weak.lock();
    auto service = self ? self->_service.lock() : nullptr;
    auto models = service ? service->_models.Get() : nullptr;
    if (!models) return;
    RaiseUnderGuard(*models, "OnStarting", [&](IGameplayModel& model) {
      service->OnStarting.Raise(model, input, self->_segmentId);
    });
  };
  callbacks.succeeded = [weak](const core::ILogicCmd<>& cmd, AutoRefreshInput& input,
                               AutoRefreshOutput& output) {
    auto self = weak.lock();
    auto service = self ? self->_service.lock() : nullptr;
    auto models = service ? service->_models.Get() : nullptr;
    if (!models) return;
    // IsCurrent needs the slot still filled, so this has to run before the finished callback
    // empties it.
    if (self->IsCurrent(cmd)) self->_refreshTimeMs.store(kNone);
    RaiseUnderGuard(*models, "OnSucceed",
                    [&](IGameplayModel& model) { service->OnSucceed.Raise(model, input, output); });
  };
  callbacks.failed = [weak](const core::ILogicCmd<>& cmd, AutoRefreshInput& input,
                            const std::exception_ptr& e) {
    auto self = weak.lock();
    auto service = self ? self->_service.lock() : nullptr;
    auto models = service ? service->_models.Get() : nullptr;
    if (!models) return;
    // Replaces the start time, so the pause runs from the failure and not from the start of the
    // poll.
    if (self->IsCurrent(cmd)) self->_refreshTimeMs.store(base::TickCount());
    RaiseUnderGuard(*models, "OnError",
                    [&](IGameplayModel& model) { service->OnError.Raise(model, input, e); });
  };
  callbacks.finished = [weak](const core::ILogicCmd<>& cmd) {
    auto self = weak.lock();
    if (!self) return;
    std::shared_ptr<core::ILogicCmd<>> expected = self->_refreshCmd.load();
    // If another poll took the slot after the load, the exchange fails and leaves that poll in
    // place.
    if (expected.get() == &cmd) self->_refreshCmd.compare_exchange(expected, nullptr);
  };
  return callbacks;
}

AutoRefresh::AutoRefresh()
    : createCommand(CreateAutoRefreshCmd),
      _segmentIds(std::make_shared<const std::vector<int32_t>>()) {}

void AutoRefresh::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_models);
  services.Pull(_firebase);
  services.PullRequired(_settings);
}

void AutoRefresh::Enable(int32_t segmentId) {
  std::lock_guard lock(_mutex);
  std::shared_ptr<AutoRefreshSegment> segment;
  if (!_segments.TryGetValue(segmentId, segment)) {
    segment = std::make_shared<AutoRefreshSegment>(
        std::static_pointer_cast<AutoRefresh>(shared_from_this()), segmentId);
    _segments.Add(segmentId, segment);
    PublishSegmentIdsLocked();
  }
  // Enables are counted: after two calls to Enable, the first Disable leaves the segment polling
  // and the second removes it.
  ++segment->_enabledCount;
}

void AutoRefresh::Disable(int32_t segmentId) {
  // Declared before the lock and so destroyed after it: dropping the last reference to a command
  // runs its destructor, which should not happen under the mutex.
  std::shared_ptr<core::ILogicCmd<>> forgotten;
  std::lock_guard lock(_mutex);
  std::shared_ptr<AutoRefreshSegment> segment;
  if (!_segments.TryGetValue(segmentId, segment)) return;
  if (segment->_enabledCount-- == 1) {
    forgotten = segment->Forget();
    _segments.Remove(segmentId);
    PublishSegmentIdsLocked();
  }
}

void AutoRefresh::TryStart() {
  if (!Allowed()) return;
  std::shared_ptr<const std::vector<int32_t>> ids = _segmentIds.load();
  for (int32_t id : *ids) {
    std::shared_ptr<AutoRefreshSegment> segment;
    {
      // The lock ends before Turn, since a handler calling Enable or Disable from inside it would
      // deadlock on the non-recursive mutex. An id disabled after the array was loaded is skipped.
      std::lock_guard lock(_mutex);
      if (!_segments.TryGetValue(id, segment)) continue;
    }
    segment->Turn();
  }
}

base::Task AutoRefresh::OnUninitialize() {
  std::vector<std::shared_ptr<core::ILogicCmd<>>> forgotten;  // released after the lock
  {
    std::lock_guard lock(_mutex);
    for (auto& entry : _segments) forgotten.push_back(entry.second->Forget());
    _segments.Clear();
    PublishSegmentIdsLocked();
  }
  return Service::OnUninitialize();
}

void AutoRefresh::PublishSegmentIdsLocked() {
  // A new array is built for each change and swapped in whole, so a reader still walking the old
  // one isn't disturbed.
  auto ids = std::make_shared<std::vector<int32_t>>();
  ids->reserve(_segments.size());
  for (const auto& entry : _segments) ids->push_back(entry.first);
  _segmentIds.store(std::move(ids));
}

void AutoRefresh::Report(std::string_view state) {
  std::shared_ptr<ServerSettingsService> settings = _settings.Get();
  std::shared_ptr<const AutoRefreshSettings> autoRefresh =
      settings ? settings->Get<AutoRefreshSettings>() : nullptr;
  // Missing settings count as logging turned off.
  if (!autoRefresh || !autoRefresh->FirebaseLogsEnabled) return;
  if (auto firebase = _firebase.Get())
    firebase->LogEvent("AutoRefresh", {{"State", std::string(state)}});
}

}  // namespace game
