#pragma once

#include <atomic>
#include <cstdint>

#include "game/models/gameplay/auto_refresh.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

// An IAutoRefresh whose long polls the test starts: StartLongPoll raises OnStarting as the real
// service does while it builds a request.
class FakeAutoRefresh final : public IAutoRefresh {
 public:
  bool Allowed() const override { return _allowed.load(); }
  void SetAllowed(bool value) override { _allowed.store(value); }

  AutoRefreshInput StartLongPoll(int32_t segmentId) {
    AutoRefreshInput input;
    OnStarting.Raise(_model, input, segmentId);
    return input;
  }

 private:
  std::atomic<bool> _allowed{true};
  FakeGameplayModel _model;
};

}  // namespace game::test
