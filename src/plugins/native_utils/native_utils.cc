#include "plugins/native_utils/native_utils.h"

#include "platform/engine/application.h"

namespace plugins {

NetworkType NativeUtils::EngineNetworkState() {
  const int reachability = platform::engine::Application::InternetReachability();
  if (reachability < 0 || reachability > 2) return NetworkType::Undefined;
  return static_cast<NetworkType>(reachability);
}

NetworkType NativeUtils::NativeNetworkState() { return NetworkType::Undefined; }

}  // namespace plugins
