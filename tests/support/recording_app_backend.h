/*
 * Answers both the closing and the stopping question from one atomic flag, and counts restart
 * requests without restarting anything.
 */
#pragma once

#include <atomic>

#include "core/app/app_contracts.h"

namespace core::test {

class RecordingAppBackend : public IAppBackend {
 public:
  bool AppClosing() const override { return appClosing.load(); }
  bool AppStopping() const override { return appClosing.load(); }
  void RequestRestart() override { ++restartRequests; }

  std::atomic<bool> appClosing{false};
  std::atomic<int> restartRequests{0};
};

}  // namespace core::test
