#pragma once

// A tooltip service that stands in for the views: one tooltip at a time, a pause the test can
// set, and a record of every call in order ("Open <template>", "Close", "StopOpening",
// "ResumeOpening"). Any thread.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models/navigation/tooltip_service.h"

namespace core::test {

class RecordingTooltipService : public ITooltipService {
 public:
  std::shared_ptr<ITooltipRequest> Current() const override {
    std::lock_guard lock(_mutex);
    return _current;
  }
  bool IsPausedOpening() const override {
    std::lock_guard lock(_mutex);
    return _paused;
  }
  void StopOpening() override {
    std::lock_guard lock(_mutex);
    _records.emplace_back("StopOpening");
    _paused = true;
    _current = nullptr;
  }
  void ResumeOpening() override {
    std::lock_guard lock(_mutex);
    _records.emplace_back("ResumeOpening");
    _paused = false;
  }
  void Open(std::shared_ptr<ITooltipRequest> request) override {
    std::lock_guard lock(_mutex);
    _records.push_back("Open " + request->TemplateName());
    _current = std::move(request);
  }
  void Close() override {
    std::lock_guard lock(_mutex);
    _records.emplace_back("Close");
    _current = nullptr;
  }

  void SetIsPausedOpening(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
  }
  std::vector<std::string> Records() const {
    std::lock_guard lock(_mutex);
    return _records;
  }

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<ITooltipRequest> _current;
  bool _paused = false;
  std::vector<std::string> _records;
};

}  // namespace core::test
