#pragma once

// Clears the process-wide engine-fallback flag for the scope and puts its value back after, so
// that tests of one process do not see each other's fallback.

#include "game/models/network/strategy_factories.h"

namespace game::test {

class ScopedFallbackFlag {
 public:
  ScopedFallbackFlag() : _previous(Flag().exchange(false)) {}
  ~ScopedFallbackFlag() { Flag().store(_previous); }
  ScopedFallbackFlag(const ScopedFallbackFlag&) = delete;
  ScopedFallbackFlag& operator=(const ScopedFallbackFlag&) = delete;

 private:
  static std::atomic<bool>& Flag() {
    return HttpCmdWebRequestStrategyFactoryWithEngineFallback::_fallbackEnabled;
  }

  const bool _previous;
};

}  // namespace game::test
