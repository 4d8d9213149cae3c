#pragma once

#include "base/atomic_shared_ptr.h"

namespace core {

// The process-wide registry slot of one service type: the registered instance or empty. Any
// thread reads it; holders fill it at registration and empty it at disposal. Constant-initialised,
// so a slot is usable before any dynamic initialisation runs.
template <class TService>
struct ServiceCache {
  static constinit inline base::AtomicSharedPtr<TService> Service{};
};

}  // namespace core
