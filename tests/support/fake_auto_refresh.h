#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

// An IAutoRefresh whose long polls the test starts: StartLongPoll raises OnStarting as the real
// service does while it builds a request. Enable and Disable keep a plain list of segment ids;
// TryStart only counts (and records "AutoRefresh.TryStart" into `log` when one is given), and
// throws when `failTryStart` is set.
class FakeAutoRefresh final : public IAutoRefresh {
 public:
  FakeAutoRefresh() = default;
  explicit FakeAutoRefresh(CallLog& log) : _log(&log) {}

  bool Allowed() const override { return _allowed.load(); }
  void SetAllowed(bool value) override { _allowed.store(value); }
  bool ForceRefreshRequired() const override { return _forceRefreshRequired.load(); }
  void SetForceRefreshRequired(bool value) override { _forceRefreshRequired.store(value); }

  void Enable(int32_t segmentId) override {
    std::lock_guard lock(_mutex);
    _segmentIds.push_back(segmentId);
  }
  void Disable(int32_t segmentId) override {
    std::lock_guard lock(_mutex);
    auto it = std::find(_segmentIds.begin(), _segmentIds.end(), segmentId);
    if (it != _segmentIds.end()) _segmentIds.erase(it);
  }
  std::shared_ptr<const std::vector<int32_t>> SegmentIds() const override {
    std::lock_guard lock(_mutex);
    return std::make_shared<const std::vector<int32_t>>(_segmentIds);
  }
  void TryStart() override {
    if (_log) _log->push_back("AutoRefresh.TryStart");
    tryStartCount.fetch_add(1);
    if (failTryStart) throw std::runtime_error("try start failed");
  }

  AutoRefreshInput StartLongPoll(int32_t segmentId) {
    AutoRefreshInput input;
    OnStarting.Raise(_model, input, segmentId);
    return input;
  }

  std::atomic<int32_t> tryStartCount{0};
  bool failTryStart = false;

 private:
  CallLog* const _log = nullptr;
  std::atomic<bool> _allowed{true};
  std::atomic<bool> _forceRefreshRequired{false};
  mutable std::mutex _mutex;
  std::vector<int32_t> _segmentIds;
  FakeGameplayModel _model;
};

}  // namespace game::test
