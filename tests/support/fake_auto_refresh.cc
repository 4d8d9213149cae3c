#include "support/fake_auto_refresh.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

FakeAutoRefresh::FakeAutoRefresh() : _model(std::make_unique<FakeGameplayModel>()) {}
FakeAutoRefresh::FakeAutoRefresh(CallLog& log)
    : _log(&log), _model(std::make_unique<FakeGameplayModel>()) {}
FakeAutoRefresh::~FakeAutoRefresh() = default;

void FakeAutoRefresh::Enable(int32_t segmentId) {
  std::lock_guard lock(_mutex);
  _segmentIds.push_back(segmentId);
}

void FakeAutoRefresh::Disable(int32_t segmentId) {
  std::lock_guard lock(_mutex);
  auto it = std::find(_segmentIds.begin(), _segmentIds.end(), segmentId);
  if (it != _segmentIds.end()) _segmentIds.erase(it);
}

std::shared_ptr<const std::vector<int32_t>> FakeAutoRefresh::SegmentIds() const {
  std::lock_guard lock(_mutex);
  return std::make_shared<const std::vector<int32_t>>(_segmentIds);
}

void FakeAutoRefresh::TryStart() {
  if (_log) _log->push_back("AutoRefresh.TryStart");
  tryStartCount.fetch_add(1);
  if (failTryStart) throw std::runtime_error("try start failed");
}

AutoRefreshInput FakeAutoRefresh::StartLongPoll(int32_t segmentId) {
  AutoRefreshInput input;
  OnStarting.Raise(*_model, input, segmentId);
  return input;
}

}  // namespace game::test
