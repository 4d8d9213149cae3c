/*
 * Turns the base class's dialog requests into calls on two Java objects made by OnInitialize. The
 * box calls meet in CallBox, which packs the button texts and the box's own values into Java lists
 * and hands back the id Java returns; the base then files the click action under that id. The
 * progress calls go straight to Java and give no id. Where a dialogs platform is present,
 * Initialize has to come first, because a null Java object raises InvalidOperationException.
 */
#include "plugins/native_dialogs/android_native_dialogs_plugin.h"

#include "base/exceptions.h"
#include "platform/engine/console.h"

namespace plugins {
namespace {

// Makes one Java argument per text in the order given, so an empty vector gives an empty list.
platform::java::JavaArgs TextsOf(const std::vector<std::string>& texts) {
  return platform::java::JavaArgs(texts.begin(), texts.end());
}

}  // namespace

// Off the mobile platforms the boxes still work when a Java runtime is available; the runtime is
// asked only if the platform name did not match.
bool AndroidNativeDialogsPlugin::HasDialogsPlatform() const {
  return IsMobileRuntime() || platform::java::IJavaRuntime::Current().IsAvailable();
}

// The base runs this on every Initialize that finds a dialogs platform, so a repeated call
// replaces both objects.
void AndroidNativeDialogsPlugin::OnInitialize() {
  _plugin = platform::java::JavaClass(kPluginClassName).NewObject();
  _helper = platform::java::JavaClass(kHelperClassName).NewObject();
}

int32_t AndroidNativeDialogsPlugin::CallBox(const platform::java::JavaObject& target,
                                            const char* method, const std::string& caption,
                                            const std::string& message,
                                            const std::vector<std::string>& buttons,
                                            const std::vector<std::string>& values,
                                            bool cancelable) {
  if (!HasDialogsPlatform()) return 0;
  // Thrown before Java is reached, so the base's Show leaves without storing an action for a box
  // that never opened.
  if (target.IsNull()) throw base::InvalidOperationException("The dialogs are not initialized.");
  const platform::java::JavaObject buttonList = platform::java::NewJavaList(TextsOf(buttons));
  const platform::java::JavaObject valueList = platform::java::NewJavaList(TextsOf(values));
  platform::engine::Console::Log(message);
  // The receiver's name must equal that of the object the base set up, hence the shared constant.
  return target.Call<int32_t>(
      method,
      platform::java::ArgsOf(caption, message, buttonList.Arg(), valueList.Arg(),
                             std::string(kReceiverName), platform::java::BoxedBool{cancelable}));
}

// The only box drawn by _helper; it has no values of its own, so the second list goes empty.
int32_t AndroidNativeDialogsPlugin::CallShowMessageBox(const std::string& caption,
                                                       const std::string& message,
                                                       const std::vector<std::string>& buttons,
                                                       bool cancelable) {
  return CallBox(_helper, "messageBox", caption, message, buttons, {}, cancelable);
}

int32_t AndroidNativeDialogsPlugin::CallShowPromptMessageBox(
    const std::string& caption, const std::string& message, const std::string& prompt,
    const std::vector<std::string>& buttons, bool cancelable) {
  return CallBox(_plugin, "showPromptMessageBox", caption, message, buttons, {prompt}, cancelable);
}

int32_t AndroidNativeDialogsPlugin::CallShowSecurePromptMessageBox(
    const std::string& caption, const std::string& message, const std::string& prompt,
    const std::vector<std::string>& buttons, bool cancelable) {
  return CallBox(_plugin, "showSecurePromptMessageBox", caption, message, buttons, {prompt},
                 cancelable);
}

// The value list is positional: login first, then password.
int32_t AndroidNativeDialogsPlugin::CallShowLoginPasswordMessageBox(
    const std::string& caption, const std::string& message, const std::string& login,
    const std::string& password, const std::vector<std::string>& buttons, bool cancelable) {
  return CallBox(_plugin, "showLoginPasswordMessageBox", caption, message, buttons,
                 {login, password}, cancelable);
}

void AndroidNativeDialogsPlugin::CallShowProgressDialog(const std::string& caption,
                                                        const std::string& message, bool cancelable,
                                                        bool /*mbProgress*/) {
  if (_plugin.IsNull()) throw base::InvalidOperationException("The dialogs are not initialized.");
  _plugin.Call("showProgressDialog",
               platform::java::ArgsOf(caption, message, platform::java::BoxedBool{cancelable}));
}

void AndroidNativeDialogsPlugin::CallHideProgressDialog() {
  if (_plugin.IsNull()) throw base::InvalidOperationException("The dialogs are not initialized.");
  _plugin.Call("hideProgressDialog");
}

}  // namespace plugins
