#pragma once

// A scene service that stands in for the views: it records each Open (with its progress
// callback) and Close and applies the request checks of the real service; the test plays the
// loader by calling the request's Opened/Closed and the callback itself. Any thread.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/scene_service.h"

namespace core::test {

class RecordingSceneService : public ISceneService {
 public:
  struct Opening {
    std::shared_ptr<ISceneRequest> request;
    ProgressCallback onProgress;
  };

  void Open(std::shared_ptr<ISceneRequest> request, ProgressCallback onProgress) override {
    if (request->Id()) throw base::ArgumentException("request already opened", "request");
    std::lock_guard lock(_mutex);
    _openings.push_back({std::move(request), std::move(onProgress)});
  }
  void Close(std::shared_ptr<ISceneRequest> request) override {
    if (!request->Id()) throw base::ArgumentException("request not opened", "request");
    std::lock_guard lock(_mutex);
    _closings.push_back(std::move(request));
  }
  void ClearAllScenes() override {
    std::lock_guard lock(_mutex);
    ++_clears;
  }

  std::vector<Opening> Openings() const {
    std::lock_guard lock(_mutex);
    return _openings;
  }
  std::vector<std::shared_ptr<ISceneRequest>> Closings() const {
    std::lock_guard lock(_mutex);
    return _closings;
  }
  int Clears() const {
    std::lock_guard lock(_mutex);
    return _clears;
  }
  // Drops the requests and callbacks it holds (they keep their navigations, and so this
  // service, alive).
  void Reset() {
    std::lock_guard lock(_mutex);
    _openings.clear();
    _closings.clear();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Opening> _openings;
  std::vector<std::shared_ptr<ISceneRequest>> _closings;
  int _clears = 0;
};

}  // namespace core::test
