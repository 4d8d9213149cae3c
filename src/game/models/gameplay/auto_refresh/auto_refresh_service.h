#pragma once

// The long-poll service: one open long poll per enabled game-server segment. A segment polls back
// to back (the next poll at the next tick after a reply), pauses 45 s after a failure, and a poll
// older than 50 s is aborted and replaced at the following turn. The service only schedules and
// runs the polls; the modules fill and read them through the events of IAutoRefresh.
//
// Ownership: the service owns its segments; a segment and its polls' callbacks hold the service
// weakly. Threads: TryStart runs on the user thread under the tick's edit guard; Enable and
// Disable on any thread; the polls' callbacks wherever the transport delivers them, taking the
// model's edit guard or the one their thread holds. The segment map changes under its mutex, and
// nothing outside is called under it. A poll's callbacks change its segment only while that poll
// is still the segment's current one, so an aborted poll's late reply or failure never touches
// the poll that replaced it; its events are raised all the same.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/atomic_shared_ptr.h"
#include "base/dictionary.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/auto_refresh/pocket_timeout.h"
#include "game/models/gameplay/server_settings_service.h"

namespace game {

class AutoRefresh;

// What a poll tells its segment. `cmd` is the poll itself, for the segment to tell a current poll
// from a stale one.
struct AutoRefreshCallbacks {
  std::function<void(AutoRefreshInput& input)> starting;
  std::function<void(const core::ILogicCmd<>& cmd, AutoRefreshInput& input,
                     AutoRefreshOutput& output)>
      succeeded;
  std::function<void(const core::ILogicCmd<>& cmd, AutoRefreshInput& input,
                     const std::exception_ptr& e)>
      failed;
  std::function<void(const core::ILogicCmd<>& cmd)> finished;
};

// One enabled segment: its running poll and its pause.
class AutoRefreshSegment final : public std::enable_shared_from_this<AutoRefreshSegment> {
 public:
  AutoRefreshSegment(std::weak_ptr<AutoRefresh> service, int32_t segmentId);

  int32_t SegmentId() const noexcept { return _segmentId; }

  // The user thread's turn: starts a poll, aborts a hanging one, or waits.
  void Turn();
  // Forgets the running poll without aborting it; answers it, to be released outside any lock.
  std::shared_ptr<core::ILogicCmd<>> Forget() { return _refreshCmd.exchange(nullptr); }

 private:
  friend class AutoRefresh;
  static constexpr int32_t kNone = INT32_MIN;  // _refreshTimeMs without a reading

  AutoRefreshCallbacks BindCallbacks();
  // Whether `cmd` is the running poll.
  bool IsCurrent(const core::ILogicCmd<>& cmd) const { return _refreshCmd.load().get() == &cmd; }

  const std::weak_ptr<AutoRefresh> _service;
  const int32_t _segmentId;
  int32_t _enabledCount = 0;  // under the service's map lock
  base::AtomicSharedPtr<core::ILogicCmd<>> _refreshCmd;
  std::atomic<int32_t> _refreshTimeMs{kNone};  // base::TickCount() of the last start or failure
  PocketTimeout _anotherRefreshIsActive{50000};
};

class AutoRefresh final : public core::Service, public IAutoRefresh {
 public:
  static constexpr int32_t RetryTimeoutMs = 45000;

  // Makes one poll of `segmentId` with `callbacks` bound, not executed yet. By default an
  // AutoRefreshCmd; tests put a stand-in here.
  using CommandFactory = std::function<std::shared_ptr<core::ILogicCmd<>>(
      int32_t segmentId, bool forceRefreshRequired, AutoRefreshCallbacks callbacks)>;

  AutoRefresh();

  bool Allowed() const override { return _allowed.load(); }
  void SetAllowed(bool value) override { _allowed.store(value); }
  bool ForceRefreshRequired() const override { return _forceRefreshRequired.load(); }
  void SetForceRefreshRequired(bool value) override { _forceRefreshRequired.store(value); }

  void Enable(int32_t segmentId) override;
  void Disable(int32_t segmentId) override;
  std::shared_ptr<const std::vector<int32_t>> SegmentIds() const override {
    return _segmentIds.load();
  }
  void TryStart() override;

  CommandFactory createCommand;

 protected:
  void GetServices(core::Services& services) override;
  // Forgets every segment's poll (none is aborted) and removes the segments.
  base::Task OnUninitialize() override;

 private:
  friend class AutoRefreshSegment;

  // Rebuilds the id array from the map; under _mutex.
  void PublishSegmentIdsLocked();
  // Reports `state` to analytics when the server's AutoRefreshSettings ask for it.
  void Report(std::string_view state);

  std::atomic<bool> _allowed{true};
  std::atomic<bool> _forceRefreshRequired{false};
  mutable std::mutex _mutex;  // guards _segments and the segments' enable counts
  base::Dictionary<int32_t, std::shared_ptr<AutoRefreshSegment>> _segments;
  base::AtomicSharedPtr<const std::vector<int32_t>> _segmentIds;

  core::Dep<core::IGuardService<IGameplayModel>> _models;
  core::Dep<core::IFirebaseService> _firebase;
  core::Dep<ServerSettingsService> _settings;
};

}  // namespace game
