/*
 * Sends link and keep-awake requests to static methods of a Java class, or to the engine where no
 * Java runtime is available. The route is chosen anew on each call and no state is kept here. The
 * rating page goes through the engine on either platform.
 */
#include "plugins/screen/screen_utils.h"

#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/screen.h"
#include "platform/java/java_runtime.h"

namespace plugins {

namespace {

bool UtilsHaveJavaSide() { return platform::java::IJavaRuntime::Current().IsAvailable(); }

}  // namespace

void Utils::OpenUrl(const std::string& link) {
  // Tested before the route is chosen, so neither route receives an empty link.
  if (link.empty()) {
    platform::engine::Console::Error("Utils: try to open native browser with empty or null URL");
    return;
  }
  if (!UtilsHaveJavaSide()) {
    platform::engine::Application::OpenUrl(link);
    return;
  }
  const platform::java::CurrentActivity activity;
  const platform::java::JavaObject context = activity.ApplicationContext();
  const platform::java::JavaClass provider(kUtilsProviderClassName);
  provider.CallStatic("openUrl", platform::java::ArgsOf(context.Arg(), link));
}

void Utils::RateUs(const std::string&) {
  platform::engine::Application::OpenUrl("market://details?id=" +
                                         platform::engine::Application::Identifier());
}

void Utils::SetKeepScreenOnStatus(bool status) {
  if (!UtilsHaveJavaSide()) {
    platform::engine::Screen::SetKeepScreenOn(status);
    return;
  }
  const platform::java::CurrentActivity activity;
  const platform::java::JavaClass provider(kUtilsProviderClassName);
  // Passes the activity itself, not the application context as OpenUrl does: on Android the
  // keep-on flag belongs to a window, which an application context does not have.
  provider.CallStatic(status ? "KeepScreenOn" : "DisableKeepScreenOn",
                      platform::java::ArgsOf(activity.Object().Arg()));
}

}  // namespace plugins
