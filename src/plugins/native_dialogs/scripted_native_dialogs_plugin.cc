#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"

#include <memory>
#include <optional>
#include <utility>

#include "logging/log_manager.h"

namespace plugins {
namespace {

std::mutex& NativeDialogsResponderLock() {
  static std::mutex lock;
  return lock;
}

ScriptedNativeDialogsPlugin::Responder& NativeDialogsResponder() {
  static ScriptedNativeDialogsPlugin::Responder responder;
  return responder;
}

}  // namespace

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
  const MessageBox box{caption, message, buttons, cancelable};
  {
    std::lock_guard lock(_lock);
    _shown.push_back(box);
    if (!_script.empty()) {
      answer = std::move(_script.front());
      _script.pop_front();
    }
  }
  if (!answer) {
    Responder responder;
    {
      std::lock_guard lock(NativeDialogsResponderLock());
      responder = NativeDialogsResponder();
    }
    if (responder) answer = responder(box);
  }
  if (answer && onClick) onClick(*answer);
}

void ScriptedNativeDialogsPlugin::SetResponder(Responder responder) {
  std::lock_guard lock(NativeDialogsResponderLock());
  NativeDialogsResponder() = std::move(responder);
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
