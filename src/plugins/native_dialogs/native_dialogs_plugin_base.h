#pragma once

// The common part of the platforms' dialogs: the table of the open boxes' click actions by their
// ids, and the receiver object "NativeDialogsPluginReceiver" whose component takes the
// platform's answers. A platform form draws the boxes through its Call operations, each
// returning the id the platform gave its box.
//
// Lifetime: made and initialised once by its owner; the receiver object is kept across scene
// loads for the rest of the run. Threads: the main thread only; answers arrive as engine
// messages on it, after the show call stored its action.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/game_object.h"
#include "plugins/native_dialogs/native_dialogs_plugin.h"
#include "plugins/native_dialogs/native_dialogs_receiver.h"

namespace plugins {

class NativeDialogsPluginBase : public INativeDialogsPlugin {
 public:
  static constexpr const char* kReceiverName = "NativeDialogsPluginReceiver";

  using PromptClickHandler =
      std::function<void(const std::string& button, const std::string& text)>;
  using LoginPasswordClickHandler = std::function<void(
      const std::string& button, const std::string& login, const std::string& password)>;

  ~NativeDialogsPluginBase() override;

  // The platform is Android or iPhone.
  static bool IsMobileRuntime();
  // Whether the platform draws these boxes; without it every call logs or does nothing.
  virtual bool HasDialogsPlatform() const { return IsMobileRuntime(); }

  // Without a dialogs platform: the platform warning on the engine console, nothing else.
  // Otherwise the receiver (found or made once), then OnInitialize.
  void Initialize() final;
  // One to three buttons; any other count logs "Buttons count should be from 1 to 3" and shows
  // nothing. The action is called with the pressed button's values when the answer arrives.
  void ShowMessageBox(const std::string& caption, const std::string& message,
                      const std::vector<std::string>& buttons, bool cancelable,
                      ClickHandler onClick) final;
  void ShowPromptMessageBox(const std::string& caption, const std::string& message,
                            const std::vector<std::string>& buttons, bool cancelable,
                            PromptClickHandler onClick);
  void ShowPromptMessageBox(const std::string& caption, const std::string& message,
                            const std::string& prompt, const std::vector<std::string>& buttons,
                            bool cancelable, PromptClickHandler onClick);
  void ShowSecurePromptMessageBox(const std::string& caption, const std::string& message,
                                  const std::vector<std::string>& buttons, bool cancelable,
                                  PromptClickHandler onClick);
  void ShowSecurePromptMessageBox(const std::string& caption, const std::string& message,
                                  const std::string& prompt,
                                  const std::vector<std::string>& buttons, bool cancelable,
                                  PromptClickHandler onClick);
  void ShowLoginPasswordMessageBox(const std::string& caption, const std::string& message,
                                   const std::vector<std::string>& buttons, bool cancelable,
                                   LoginPasswordClickHandler onClick);
  void ShowLoginPasswordMessageBox(const std::string& caption, const std::string& message,
                                   const std::string& login, const std::string& password,
                                   const std::vector<std::string>& buttons, bool cancelable,
                                   LoginPasswordClickHandler onClick);
  void ShowProgressDialog(const std::string& caption, const std::string& message, bool cancelable,
                          bool mbProgress);
  void HideProgressDialog();

  // The receiver once initialised; empty before.
  const std::shared_ptr<NativeDialogsReceiver>& Receiver() const noexcept { return _receiver; }

 protected:
  virtual void OnInitialize() {}
  virtual void CallHideProgressDialog() = 0;
  virtual int32_t CallShowMessageBox(const std::string& caption, const std::string& message,
                                     const std::vector<std::string>& buttons, bool cancelable) = 0;
  virtual int32_t CallShowPromptMessageBox(const std::string& caption, const std::string& message,
                                           const std::string& prompt,
                                           const std::vector<std::string>& buttons,
                                           bool cancelable) = 0;
  virtual int32_t CallShowSecurePromptMessageBox(const std::string& caption,
                                                 const std::string& message,
                                                 const std::string& prompt,
                                                 const std::vector<std::string>& buttons,
                                                 bool cancelable) = 0;
  virtual int32_t CallShowLoginPasswordMessageBox(
      const std::string& caption, const std::string& message, const std::string& login,
      const std::string& password, const std::vector<std::string>& buttons, bool cancelable) = 0;
  virtual void CallShowProgressDialog(const std::string& caption, const std::string& message,
                                      bool cancelable, bool mbProgress) = 0;

 private:
  using Action = std::function<void(const std::vector<std::string>&)>;

  void Show(const std::vector<std::string>& buttons, const std::function<int32_t()>& call,
            Action action);
  void OnButtonClicked(int32_t id, const std::vector<std::string>& values);

  std::unordered_map<int32_t, Action> _actions;
  std::shared_ptr<platform::engine::GameObject> _receiverObject;
  std::shared_ptr<NativeDialogsReceiver> _receiver;
  base::HandlerId _clickHandler = 0;
};

}  // namespace plugins
