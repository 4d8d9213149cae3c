#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"

#include <memory>
#include <optional>
#include <utility>

#include "logging/log_manager.h"

namespace plugins {

std::shared_ptr<INativeDialogsPlugin> NativeDialogsPluginManager::Create() {
  return std::make_shared<ScriptedNativeDialogsPlugin>();
}

void ScriptedNativeDialogsPlugin::Initialize() {
  std::lock_guard lock(_lock);
  _initialized = true;
}

void ScriptedNativeDialogsPlugin::ShowMessageBox(const std::string& caption,
                                                 const std::string& message,
                                                 const std::vector<std::string>& buttons,
                                                 bool cancelable, ClickHandler onClick) {
  if (buttons.empty() || buttons.size() > 3) {
    static logging::ILog& log = logging::LogManager::GetLogger("NativeDialogsPlugin");
    log.Error("Buttons count should be from 1 to 3");
    return;
  }
  std::optional<std::string> answer;
  {
    std::lock_guard lock(_lock);
    _shown.push_back({caption, message, buttons, cancelable});
    if (!_script.empty()) {
      answer = std::move(_script.front());
      _script.pop_front();
    }
  }
  if (answer && onClick) onClick(*answer);
}

void ScriptedNativeDialogsPlugin::Answer(std::string button) {
  std::lock_guard lock(_lock);
  _script.push_back(std::move(button));
}

std::vector<ScriptedNativeDialogsPlugin::MessageBox> ScriptedNativeDialogsPlugin::Shown() const {
  std::lock_guard lock(_lock);
  return _shown;
}

bool ScriptedNativeDialogsPlugin::IsInitialized() const {
  std::lock_guard lock(_lock);
  return _initialized;
}

}  // namespace plugins
