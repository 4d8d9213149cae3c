#pragma once

// The phone's dialogs: the plain message box through the maker's class
// com.velmora.nativedialogs.NativeDialogsHelper, the prompt, secure prompt and login-and-password
// boxes and the progress dialog through the outside dialogs plugin's class. Every box call takes
// the caption, the message, a Java list of the button texts, a Java list of the kind's values,
// the receiver object's name and the cancelable flag (boxed), and returns the box's id.
//
// The dialogs platform is present where the phone's Java side is. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/java/java_runtime.h"
#include "plugins/native_dialogs/native_dialogs_plugin_base.h"

namespace plugins {

class AndroidNativeDialogsPlugin final : public NativeDialogsPluginBase {
 public:
  static constexpr const char* kHelperClassName = "com.velmora.nativedialogs.NativeDialogsHelper";
  static constexpr const char* kPluginClassName = "com.nativedialogs.NativeDialogsPlugin";

  bool HasDialogsPlatform() const override;

 protected:
  // Makes both objects, with no constructor arguments.
  void OnInitialize() override;
  void CallHideProgressDialog() override;
  int32_t CallShowMessageBox(const std::string& caption, const std::string& message,
                             const std::vector<std::string>& buttons, bool cancelable) override;
  int32_t CallShowPromptMessageBox(const std::string& caption, const std::string& message,
                                   const std::string& prompt,
                                   const std::vector<std::string>& buttons,
                                   bool cancelable) override;
  int32_t CallShowSecurePromptMessageBox(const std::string& caption, const std::string& message,
                                         const std::string& prompt,
                                         const std::vector<std::string>& buttons,
                                         bool cancelable) override;
  int32_t CallShowLoginPasswordMessageBox(const std::string& caption, const std::string& message,
                                          const std::string& login, const std::string& password,
                                          const std::vector<std::string>& buttons,
                                          bool cancelable) override;
  // The progress flag is not passed.
  void CallShowProgressDialog(const std::string& caption, const std::string& message,
                              bool cancelable, bool mbProgress) override;

 private:
  int32_t CallBox(const platform::java::JavaObject& target, const char* method,
                  const std::string& caption, const std::string& message,
                  const std::vector<std::string>& buttons, const std::vector<std::string>& values,
                  bool cancelable);

  platform::java::JavaObject _plugin;
  platform::java::JavaObject _helper;
};

}  // namespace plugins
