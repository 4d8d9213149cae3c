/*
 * Answers message boxes without a real dialog. The four show calls feed Draw, which records the
 * box, numbers it and looks for an answer first in the script, then from the responder. An answer
 * found is posted to the main-thread queue as a reply text for the receiver. The script, the
 * record and the id counter belong to one plugin under _lock, while the responder is shared by the
 * process under a lock of its own.
 */
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/main_thread_queue.h"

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

void ScriptedNativeDialogsPlugin::OnInitialize() {
  std::lock_guard lock(_lock);
  _initialized = true;
}

int32_t ScriptedNativeDialogsPlugin::Draw(const MessageBox& box, const char* kind,
                                          int extraValues) {
  std::optional<std::string> answer;
  int32_t id = 0;
  {
    std::lock_guard lock(_lock);
    // Incremented before use, so the first box gets id 1. Numbering, recording and taking the
    // front of the script under one lock keeps the ids in the order of _shown.
    id = ++_lastId;
    _shown.push_back(box);
    if (!_script.empty()) {
      answer = std::move(_script.front());
      _script.pop_front();
    }
  }
  if (!answer) {
    // The responder is copied under its lock and called with neither lock held, so it may itself
    // call Shown, Answer or SetResponder without a deadlock.
    Responder responder;
    {
      std::lock_guard lock(NativeDialogsResponderLock());
      responder = NativeDialogsResponder();
    }
    if (responder) answer = responder(box);
  }
  if (answer) {
    // For a LoginPasswordMessageBox with id 3, answer "OK" and two extra values, the text ends in
    // "3\nOK\n\n"; the receiver splits it into five lines, the last two empty.
    std::string reply = std::string(kind) + "\n" + std::to_string(id) + "\n" + *answer;
    for (int i = 0; i < extraValues; ++i) reply += "\n";
    // Held weakly, so a queued reply does not keep the receiver alive; if it is gone when the
    // queue runs, the reply is dropped.
    std::weak_ptr<NativeDialogsReceiver> receiver = Receiver();
    platform::engine::MainThreadQueue::Shared().Post([receiver, reply = std::move(reply)] {
      if (auto alive = receiver.lock()) alive->MessageBoxButtonClicked(reply);
    });
  }
  return id;
}

int32_t ScriptedNativeDialogsPlugin::CallShowMessageBox(const std::string& caption,
                                                        const std::string& message,
                                                        const std::vector<std::string>& buttons,
                                                        bool cancelable) {
  return Draw({caption, message, buttons, cancelable}, "MessageBox", 0);
}

int32_t ScriptedNativeDialogsPlugin::CallShowPromptMessageBox(
    const std::string& caption, const std::string& message, const std::string& /*prompt*/,
    const std::vector<std::string>& buttons, bool cancelable) {
  return Draw({caption, message, buttons, cancelable}, "PromptMessageBox", 1);
}

int32_t ScriptedNativeDialogsPlugin::CallShowSecurePromptMessageBox(
    const std::string& caption, const std::string& message, const std::string& /*prompt*/,
    const std::vector<std::string>& buttons, bool cancelable) {
  return Draw({caption, message, buttons, cancelable}, "SecurePromptMessageBox", 1);
}

int32_t ScriptedNativeDialogsPlugin::CallShowLoginPasswordMessageBox(
    const std::string& caption, const std::string& message, const std::string& /*login*/,
    const std::string& /*password*/, const std::vector<std::string>& buttons, bool cancelable) {
  return Draw({caption, message, buttons, cancelable}, "LoginPasswordMessageBox", 2);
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
