#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "support/call_log.h"

namespace game::test {

class FakeGameplayModel;

// An IAutoRefresh whose long polls the test starts: StartLongPoll raises OnStarting as the real
// service does while it builds a request. Enable and Disable keep a plain list of segment ids;
// TryStart only counts (and records "AutoRefresh.TryStart" into `log` when one is given), and
// throws when `failTryStart` is set.
class FakeAutoRefresh final : public IAutoRefresh {
 public:
  FakeAutoRefresh();
  explicit FakeAutoRefresh(CallLog& log);
  ~FakeAutoRefresh() override;

  bool Allowed() const override { return _allowed.load(); }
  void SetAllowed(bool value) override { _allowed.store(value); }
  bool ForceRefreshRequired() const override { return _forceRefreshRequired.load(); }
  void SetForceRefreshRequired(bool value) override { _forceRefreshRequired.store(value); }

  void Enable(int32_t segmentId) override;
  void Disable(int32_t segmentId) override;
  std::shared_ptr<const std::vector<int32_t>> SegmentIds() const override;
  void TryStart() override;

  AutoRefreshInput StartLongPoll(int32_t segmentId);

  std::atomic<int32_t> tryStartCount{0};
  bool failTryStart = false;

 private:
  CallLog* const _log = nullptr;
  std::atomic<bool> _allowed{true};
  std::atomic<bool> _forceRefreshRequired{false};
  mutable std::mutex _mutex;
  std::vector<int32_t> _segmentIds;
  // The model the long polls start on.
  std::unique_ptr<FakeGameplayModel> _model;
};

}  // namespace game::test
