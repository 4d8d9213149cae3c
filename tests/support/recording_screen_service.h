#pragma once

// A screen service that records "NeverSleep" and "SystemSetting" in order. Main thread.

#include <string>
#include <vector>

#include "game/view_models/common/screen_service.h"

namespace game::test {

class RecordingScreenService final : public IScreenService {
 public:
  void NeverSleep() override { calls.emplace_back("NeverSleep"); }
  void SystemSetting() override { calls.emplace_back("SystemSetting"); }

  std::vector<std::string> calls;
};

}  // namespace game::test
