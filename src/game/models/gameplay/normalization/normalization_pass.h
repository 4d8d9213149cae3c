#pragma once

// The pass of the normalizer's call running on this thread: a value that no earlier call had,
// or 0 outside a call. A call's steps may keep what they found of the player's records from one
// step to the next, checked against this pass, so nothing they keep outlives the call.

#include <cstdint>

namespace game {

namespace detail {
// The calling thread's pass; written by NormalizationPassScope only.
extern thread_local constinit uint64_t tCurrentNormalizationPass;
}  // namespace detail

// Inline: the crafting step reads it at every order.
inline uint64_t CurrentNormalizationPass() noexcept { return detail::tCurrentNormalizationPass; }

// The events the current pass has begun: 0 before its first event and outside a call. Between
// two equal readings of one pass, no event was processed.
uint64_t CurrentNormalizationEvent() noexcept;
// Begins the current pass's next event: the normalizer calls it before each event it processes.
// Nothing outside a call.
void BeginNormalizationEvent() noexcept;

// Starts a fresh pass for its lifetime; the calling thread's former pass, if any, is followed
// by another fresh one, since the inner call may have changed what the outer kept.
class NormalizationPassScope {
 public:
  NormalizationPassScope() noexcept;
  ~NormalizationPassScope();
  // Neither copied nor moved: a pass belongs to the frame of the call that started it.
  NormalizationPassScope(const NormalizationPassScope&) = delete;
  NormalizationPassScope& operator=(const NormalizationPassScope&) = delete;

 private:
  bool _nested = false;
};

}  // namespace game
