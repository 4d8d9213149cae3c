#pragma once

// A logic command that only records its Execute and Abort calls; the test drives the callbacks
// the poller bound to it itself.

#include <atomic>
#include <string>

#include "core/models/commands/cmd_interfaces.h"

namespace core::test {

class RecordingLogicCmd final : public ILogicCmd<> {
 public:
  std::string Tag() const override { return "RecordingLogicCmd"; }
  void Execute() override { executed.fetch_add(1); }
  void Abort() override { aborted.fetch_add(1); }

  std::atomic<int32_t> executed{0};
  std::atomic<int32_t> aborted{0};
};

}  // namespace core::test
