#pragma once

// The engine's bridge to the maker's Java side, set up once when the runtime loads.

namespace plugins {

class EngineBridge {
 public:
  static constexpr const char* kClassName = "com.velmora.JavaHandler.EngineBridge";

  // Registers the Java side's message handler (registerMessageHandler, no arguments, no result).
  // Without a Java side it makes no call.
  static void Initialize();

  // The runtime-load step, once per process on the main thread before the first frame: both
  // guards' Initialize, then Initialize above. Later calls do nothing.
  static void RunOnRuntimeLoad();
};

}  // namespace plugins
