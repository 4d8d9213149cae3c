#pragma once

// An address opener that records the addresses it was asked to open, in order. Main thread.

#include <string>
#include <vector>

#include "game/view_models/common/url_service.h"

namespace game::test {

class RecordingUrlService final : public IUrlService {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

}  // namespace game::test
