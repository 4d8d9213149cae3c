#pragma once

// The native dialogs of a platform without system message boxes (Linux, the headless client):
// each box shown is recorded, and a box is answered from the script of button texts, the oldest
// scripted text first, as a player pressing at once would (the click arrives inside
// ShowMessageBox). A box shown with an empty script goes to the process's responder, if one is
// set, and stays unanswered when none answers. Any thread may script and
// read; the click handler runs on the caller's thread (the main thread) with no lock held.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plugins/native_dialogs/native_dialogs_plugin.h"

namespace plugins {

class ScriptedNativeDialogsPlugin final : public INativeDialogsPlugin {
 public:
  struct MessageBox {
    std::string Caption;
    std::string Message;
    std::vector<std::string> Buttons;
    bool Cancelable = false;
  };

  void Initialize() override;
  void ShowMessageBox(const std::string& caption, const std::string& message,
                      const std::vector<std::string>& buttons, bool cancelable,
                      ClickHandler onClick) override;

  // Asked, outside the plugin's lock, for a box shown with nothing queued: the button text to
  // answer with, or none (the box stays unanswered). One for the process (the client's dialog
  // policy sets it); empty clears it.
  using Responder = std::function<std::optional<std::string>(const MessageBox&)>;
  static void SetResponder(Responder responder);

  // Appends the text the next unanswered box is answered with.
  void Answer(std::string button);
  // The boxes shown so far, in order.
  std::vector<MessageBox> Shown() const;
  bool IsInitialized() const;

 private:
  mutable std::mutex _lock;
  std::deque<std::string> _script;
  std::vector<MessageBox> _shown;
  bool _initialized = false;
};

}  // namespace plugins
