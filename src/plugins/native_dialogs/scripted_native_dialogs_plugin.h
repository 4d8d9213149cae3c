#pragma once

// The native dialogs of a platform without system message boxes (Linux, the headless client),
// drawn by a platform of its own: each box shown is recorded and given the next id, and a box is
// answered from the script of button texts, the oldest scripted text first, as a player pressing
// would. A box shown with an empty script goes to the process's responder, if one is set, and
// stays unanswered when none answers. The answer is sent to the receiver as the platform's reply
// text through the engine's main-thread queue, so it arrives at the next frame, after the show
// call stored its action. Any thread may script and read; boxes are shown on the main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plugins/native_dialogs/native_dialogs_plugin_base.h"

namespace plugins {

class ScriptedNativeDialogsPlugin final : public NativeDialogsPluginBase {
 public:
  struct MessageBox {
    std::string Caption;
    std::string Message;
    std::vector<std::string> Buttons;
    bool Cancelable = false;
  };

  // It draws the boxes itself.
  bool HasDialogsPlatform() const override { return true; }

  // Asked, outside the plugin's lock, for a box shown with nothing queued: the button text to
  // answer with, or none (the box stays unanswered). One for the process (the client's dialog
  // policy sets it); empty clears it.
  using Responder = std::function<std::optional<std::string>(const MessageBox&)>;
  static void SetResponder(Responder responder);

  // Appends the text the next unanswered box is answered with.
  void Answer(std::string button);
  // The message boxes shown so far, in order.
  std::vector<MessageBox> Shown() const;
  bool IsInitialized() const;

 protected:
  void OnInitialize() override;
  void CallHideProgressDialog() override {}
  int32_t CallShowMessageBox(const std::string& caption, const std::string& message,
                             const std::vector<std::string>& buttons, bool cancelable) override;
  // The prompt kinds answer with the button and empty entries.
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
  void CallShowProgressDialog(const std::string&, const std::string&, bool, bool) override {}

 private:
  // Records the box, gives it its id and sends the answer, if any, as a reply of `kind` with
  // `extraValues` empty values after the button.
  int32_t Draw(const MessageBox& box, const char* kind, int extraValues);

  mutable std::mutex _lock;
  std::deque<std::string> _script;
  std::vector<MessageBox> _shown;
  bool _initialized = false;
  int32_t _lastId = 0;
};

}  // namespace plugins
