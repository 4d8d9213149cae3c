#pragma once

// The full-screen input blocker as calls in order ("BlockUi", "UnblockUi"). Any thread.

#include <mutex>
#include <string>
#include <vector>

#include "core/models/ui/block_ui_service.h"

namespace core::test {

class RecordingBlockUiService final : public IBlockUiService {
 public:
  void BlockUi() override { Record("BlockUi"); }
  void UnblockUi() override { Record("UnblockUi"); }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
};

}  // namespace core::test
