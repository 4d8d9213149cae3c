#include "game/models/gameplay/normalization/normalization_pass.h"

#include <atomic>

namespace game {
namespace {

std::atomic<uint64_t> gLastPass{0};
thread_local uint64_t tCurrentPass = 0;

uint64_t NextNormalizationPass() noexcept {
  return gLastPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

uint64_t CurrentNormalizationPass() noexcept { return tCurrentPass; }

NormalizationPassScope::NormalizationPassScope() noexcept : _nested(tCurrentPass != 0) {
  tCurrentPass = NextNormalizationPass();
}

NormalizationPassScope::~NormalizationPassScope() {
  tCurrentPass = _nested ? NextNormalizationPass() : 0;
}

}  // namespace game
