/*
 * Serves a copy request through one static Java call when a Java runtime is present, and with an
 * error line on the engine console otherwise. Create makes that choice anew at every call, so a
 * caller keeps the object it got.
 */
#include "plugins/clipboard/clipboard.h"

#include "platform/engine/console.h"
#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"

namespace plugins {

void ClipboardAndroid::Copy(const std::string& text, const std::string& alertMessage) {
  // A named local, so the activity stays held until the Java call has returned.
  const platform::java::CurrentActivity activity;
  const platform::java::JavaClass clipboard(kClassName);
  AndroidUtils::MainThreadJavaExtension::CheckMainThreadAndCallStatic(
      clipboard, "CopyLink", platform::java::ArgsOf(text, alertMessage, activity.Object().Arg()));
}

void ClipboardEmpty::Copy(const std::string&, const std::string&) {
  platform::engine::Console::Error("You have used unrealized functionality");
}

std::shared_ptr<IClipboard> ClipboardManager::Create() {
  if (platform::java::IJavaRuntime::Current().IsAvailable()) {
    return std::make_shared<ClipboardAndroid>();
  }
  return std::make_shared<ClipboardEmpty>();
}

}  // namespace plugins
