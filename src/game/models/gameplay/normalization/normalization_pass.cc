/*
 * Numbers the normalizer's calls so that values kept during one are recognised as stale in the
 * next.
 */
#include "game/models/gameplay/normalization/normalization_pass.h"

#include <atomic>

namespace game {

namespace detail {
thread_local constinit uint64_t tCurrentNormalizationPass = 0;
thread_local constinit uint64_t tCurrentNormalizationEvent = 0;
}  // namespace detail

namespace {

std::atomic<uint64_t> gLastPass{0};

uint64_t NextNormalizationPass() noexcept {
  // Adding one makes the first pass 1, since 0 means no pass; relaxed order is enough because only
  // uniqueness matters.
  return gLastPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

NormalizationPassScope::NormalizationPassScope() noexcept
    : _nested(detail::tCurrentNormalizationPass != 0) {
  detail::tCurrentNormalizationPass = NextNormalizationPass();
  detail::tCurrentNormalizationEvent = 0;
}

NormalizationPassScope::~NormalizationPassScope() {
  detail::tCurrentNormalizationPass = _nested ? NextNormalizationPass() : 0;
  detail::tCurrentNormalizationEvent = 0;
}

}  // namespace game
