#pragma once

// The platform's system message boxes, as the native popup service calls them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plugins {

class INativeDialogsPlugin {
 public:
  using ClickHandler = std::function<void(const std::string& button)>;

  virtual ~INativeDialogsPlugin() = default;

  virtual void Initialize() = 0;
  // Shows a message box with one to three buttons, texts in the order given (any other count
  // logs "Buttons count should be from 1 to 3" and shows nothing); `onClick` gets the pressed
  // button's text on the main thread.
  virtual void ShowMessageBox(const std::string& caption, const std::string& message,
                              const std::vector<std::string>& buttons, bool cancelable,
                              ClickHandler onClick) = 0;
};

class NativeDialogsPluginManager {
 public:
  // The platform's plugin; on Linux the scripted stand-in (scripted_native_dialogs_plugin.h).
  // Empty where the platform has none.
  static std::shared_ptr<INativeDialogsPlugin> Create();
};

}  // namespace plugins
