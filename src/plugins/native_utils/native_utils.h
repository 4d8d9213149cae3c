#pragma once

// The network state as the engine and as the maker's platform classes see it. Static, no state;
// callers read it on the main thread.

#include <cstdint>

namespace plugins {

enum class NetworkType : int32_t {
  Undefined = -1,
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class NativeUtils {
 public:
  // The engine's internet reachability; a value other than 0, 1 or 2 is Undefined.
  static NetworkType EngineNetworkState();
  // The state the maker's network class reports, unmapped; Undefined without a Java side.
  static NetworkType NativeNetworkState();
};

}  // namespace plugins
