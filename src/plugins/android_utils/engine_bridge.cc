/*
 * Prepares Java calls at runtime load by recording the main thread and registering the message
 * handler.
 */
#include "plugins/android_utils/engine_bridge.h"

#include <mutex>

#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"

namespace plugins {

void EngineBridge::Initialize() {
  if (!platform::java::IJavaRuntime::Current().IsAvailable()) return;
  const platform::java::JavaClass bridge(kClassName);
  bridge.CallStatic<void>("registerMessageHandler");
}

void EngineBridge::RunOnRuntimeLoad() {
  static std::once_flag loaded;
  // Each guard throws when initialised twice, so the once flag is what lets later calls pass
  // quietly.
  std::call_once(loaded, [] {
    AndroidUtils::MainThreadJavaExtension::Initialize();
    Android::MainThreadJavaExtension::Initialize();
    Initialize();
  });
}

}  // namespace plugins
