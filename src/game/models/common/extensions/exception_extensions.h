#pragma once

// For the model's validation operations that return their failure instead of throwing it (so that
// build mode can try many candidate places without exceptions): TryThrow throws it when there is
// one.

#include <exception>
#include <memory>
#include <optional>

namespace game {

inline void TryThrow(const std::exception_ptr& failure) {
  if (failure) std::rethrow_exception(failure);
}

template <class E>
void TryThrow(const std::optional<E>& failure) {
  if (failure) throw *failure;
}

}  // namespace game
