#pragma once

// A sound service that counts the requests to apply the sound settings. Any thread.

#include <atomic>

#include "plugins/sound/sound_service.h"

namespace plugins::test {

class RecordingSoundService final : public ISoundService {
 public:
  void ApplySoundSettings() override { ++_applied; }

  int Applied() const { return _applied.load(); }

 private:
  std::atomic<int> _applied{0};
};

}  // namespace plugins::test
