#include "game/models/gameplay/normalization/normalization_pass.h"

#include <atomic>

namespace game {
namespace {

std::atomic<uint64_t> gLastPass{0};
thread_local uint64_t tCurrentPass = 0;
thread_local uint64_t tCurrentEvent = 0;

uint64_t NextNormalizationPass() noexcept {
  return gLastPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

uint64_t CurrentNormalizationPass() noexcept { return tCurrentPass; }

uint64_t CurrentNormalizationEvent() noexcept { return tCurrentEvent; }

void BeginNormalizationEvent() noexcept {
  if (tCurrentPass != 0) ++tCurrentEvent;
}

NormalizationPassScope::NormalizationPassScope() noexcept : _nested(tCurrentPass != 0) {
  tCurrentPass = NextNormalizationPass();
  tCurrentEvent = 0;
}

NormalizationPassScope::~NormalizationPassScope() {
  tCurrentPass = _nested ? NextNormalizationPass() : 0;
  tCurrentEvent = 0;
}

}  // namespace game
