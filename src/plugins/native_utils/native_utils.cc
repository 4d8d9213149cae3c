/*
 * Reads the network state from two independent sources, the engine and a Java class, and gives
 * both as NetworkType.
 */
#include "plugins/native_utils/native_utils.h"

#include "platform/engine/application.h"
#include "platform/java/java_runtime.h"

namespace plugins {

NetworkType NativeUtils::EngineNetworkState() {
  const int reachability = platform::engine::Application::InternetReachability();
  if (reachability < 0 || reachability > 2) return NetworkType::Undefined;
  return static_cast<NetworkType>(reachability);
}

NetworkType NativeUtils::NativeNetworkState() {
  if (!platform::java::IJavaRuntime::Current().IsAvailable()) return NetworkType::Undefined;
  const platform::java::CurrentActivity activity;
  const platform::java::JavaClass network("com.velmora.utils.Network");
  // The number is cast as it comes, unlike the engine's, so callers may get a value outside the
  // named ones.
  return static_cast<NetworkType>(network.CallStatic<std::int32_t>(
      "nativeNetworkState", platform::java::ArgsOf(activity.Object().Arg())));
}

}  // namespace plugins
