#pragma once

// An IClipboard that records each copy as {text, alert}. Main thread.

#include <string>
#include <utility>
#include <vector>

#include "plugins/clipboard/clipboard.h"

namespace test_support {

class RecordingClipboard final : public plugins::IClipboard {
 public:
  void Copy(const std::string& text, const std::string& alertMessage) override {
    copies.emplace_back(text, alertMessage);
  }

  std::vector<std::pair<std::string, std::string>> copies;
};

}  // namespace test_support
