#pragma once

// The pass of the normalizer's call running on this thread: a value that no earlier call had,
// or 0 outside a call. A call's steps may keep what they found of the player's records from one
// step to the next, checked against this pass, so nothing they keep outlives the call.

#include <cstdint>
#include <utility>
#include <variant>

namespace game {

namespace detail {
// The calling thread's pass; written by NormalizationPassScope only.
extern thread_local constinit uint64_t tCurrentNormalizationPass;
// The events the calling thread's pass has begun; written by NormalizationPassScope and
// BeginNormalizationEvent only.
extern thread_local constinit uint64_t tCurrentNormalizationEvent;
}  // namespace detail

// Inline: the crafting step reads it at every order.
inline uint64_t CurrentNormalizationPass() noexcept { return detail::tCurrentNormalizationPass; }

// The events the current pass has begun: 0 before its first event and outside a call. Between
// two equal readings of one pass, no event was processed. Inline, as the pass: every step's
// event search reads it.
inline uint64_t CurrentNormalizationEvent() noexcept { return detail::tCurrentNormalizationEvent; }
// Begins the current pass's next event: the normalizer calls it before each event it processes.
// Nothing outside a call.
inline void BeginNormalizationEvent() noexcept {
  if (detail::tCurrentNormalizationPass != 0) ++detail::tCurrentNormalizationEvent;
}

// A value read once in a pass and kept for the rest of it, for a key when the value depends on
// one: Get reads afresh in the next pass, for another key, at every call outside a pass, and
// again after a read that threw. For what no step of a call changes (a server setting, a static
// data row); the owner's calls run under the model's edit guard, as the passes do, so only the
// thread of the pass touches what is kept.
template <class T, class Key = std::monostate>
class PassKept {
 public:
  template <class Read>
  T Get(Read&& read) {
    return Get(Key{}, std::forward<Read>(read));
  }

  template <class Read>
  T Get(const Key& key, Read&& read) {
    return Ref(key, std::forward<Read>(read));
  }
  // As Get, without copying the value out: the reference holds until the next call.
  template <class Read>
  const T& Ref(const Key& key, Read&& read) {
    const uint64_t pass = CurrentNormalizationPass();
    if (pass == 0 || _pass != pass || !(_key == key)) {
      _value = read();
      _key = key;
      _pass = pass;
    }
    return _value;
  }

 private:
  uint64_t _pass = 0;
  Key _key{};
  T _value{};
};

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
