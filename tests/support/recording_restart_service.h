#pragma once

// A restart service that records each request, from any thread.

#include <mutex>
#include <vector>

#include "game/models/gameplay/restart_service.h"

namespace game::test {

class RecordingRestartService : public IRestartService {
 public:
  void RequestRestart(RestartParameters parameters) override {
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(parameters));
  }

  std::vector<RestartParameters> Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<RestartParameters> _requests;
};

}  // namespace game::test
