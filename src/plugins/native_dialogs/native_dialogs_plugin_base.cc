/*
 * Keeps the click action of each open box until its answer arrives. A public show method wraps the
 * caller's handler in an action and passes it to Show with the platform call; Show runs the call,
 * gets an id and stores the action under it. The receiver later reports an id with a list of
 * values, and OnButtonClicked takes the action out and runs it once. Initialize has to run before
 * the boxes, since it subscribes to the receiver and lets the platform form prepare itself.
 * Progress dialogs have no answer and bypass the table.
 */
#include "plugins/native_dialogs/native_dialogs_plugin_base.h"

#include <utility>

#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"

namespace plugins {
namespace {

// The logger is looked up on the first call and the reference kept for later ones.
logging::ILog& DialogsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NativeDialogsPlugin");
  return log;
}

}  // namespace

// The subscribed lambda holds a bare `this`, and the receiver can outlive the plugin because the
// host keeps its object; a click after destruction would otherwise reach a dead plugin. The
// receiver is empty if Initialize never got as far as making it.
NativeDialogsPluginBase::~NativeDialogsPluginBase() {
  if (_receiver) _receiver->ButtonClicked().Unsubscribe(_clickHandler);
}

bool NativeDialogsPluginBase::IsMobileRuntime() {
  const std::string platform = platform::engine::Application::Platform();
  return platform == "Android" || platform == "IPhonePlayer";
}

void NativeDialogsPluginBase::Initialize() {
  if (!HasDialogsPlatform()) {
    platform::engine::Console::Warning(
        "Due to platform specific NativeDialogsPluginManager was designed to run only on "
        "iOS/Android device. Plugin function call has no effect on other platforms.");
    return;
  }
  // A repeated Initialize skips this block, so there is one subscription and a click is not
  // handled twice; OnInitialize below still runs again.
  if (!_receiver) {
    platform::engine::Host* host = platform::engine::Host::Current();
    // An object of this name already in the scene is reused rather than doubled, so the platform's
    // answers have one target. Without a host there is nowhere to search, and a free-standing
    // object is made instead.
    std::shared_ptr<platform::engine::GameObject> object =
        host != nullptr ? host->FindObject(kReceiverName) : nullptr;
    if (object) {
      DialogsLog().ErrorFormat("{0} is already in the scene: it is used", kReceiverName);
    } else if (host != nullptr) {
      object = host->CreateObject(kReceiverName);
    } else {
      object = platform::engine::GameObject::Create(kReceiverName);
    }
    if (host != nullptr) host->AddObject(object);  // kept across scene loads
    auto receiver = object->GetComponent<NativeDialogsReceiver>();
    if (receiver) {
      DialogsLog().ErrorFormat("{0} already carries a NativeDialogsReceiver: it is used",
                               kReceiverName);
    } else {
      receiver = object->AddComponent<NativeDialogsReceiver>();
    }
    // The handler id is kept because the destructor needs it to unsubscribe.
    _clickHandler = receiver->ButtonClicked().Subscribe(
        [this](int32_t id, const std::vector<std::string>& values) {
          OnButtonClicked(id, values);
        });
    // Stored only after the subscription succeeded: a set _receiver is what marks this setup as
    // done.
    _receiverObject = std::move(object);
    _receiver = std::move(receiver);
  }
  OnInitialize();
}

// Common path of the boxes. `call` runs before Show returns, which is why the callers' lambdas may
// capture their arguments by reference; `action` outlives Show and must own what it uses.
void NativeDialogsPluginBase::Show(const std::vector<std::string>& buttons,
                                   const std::function<int32_t()>& call, Action action) {
  if (!HasDialogsPlatform()) return;
  // Checked before the platform is called: with 0 or 4 buttons no box opens, no id is taken and
  // the handler never runs.
  if (buttons.empty() || buttons.size() > 3) {
    DialogsLog().Error("Buttons count should be from 1 to 3");
    return;
  }
  const int32_t id = call();
  // The platform gave an id whose box never answered: that box can no longer answer.
  if (_actions.erase(id) > 0) {
    DialogsLog().WarnFormat("NativeDialogs: the action with id {0} was replaced", id);
  }
  _actions.emplace(id, std::move(action));
}

// An id without an entry, such as a second answer to the same box, ends in a warning.
void NativeDialogsPluginBase::OnButtonClicked(int32_t id, const std::vector<std::string>& values) {
  auto found = _actions.find(id);
  if (found == _actions.end()) {
    platform::engine::Console::Warning("NativeDialogs: Action with id " + std::to_string(id) +
                                       " was not found");
    return;
  }
  // The action is moved out and its entry erased before it runs, because a handler may show
  // another box: that changes the table, could invalidate `found`, and may even bring the same id
  // again.
  Action action = std::move(found->second);
  _actions.erase(found);
  if (action) action(values);
}

void NativeDialogsPluginBase::ShowMessageBox(const std::string& caption, const std::string& message,
                                             const std::vector<std::string>& buttons,
                                             bool cancelable, ClickHandler onClick) {
  // An empty handler is allowed: the box still shows, and its answer just clears the entry.
  Show(
      buttons, [&] { return CallShowMessageBox(caption, message, buttons, cancelable); },
      [onClick = std::move(onClick)](const std::vector<std::string>& values) {
        if (onClick) onClick(values[0]);
      });
}

void NativeDialogsPluginBase::ShowPromptMessageBox(const std::string& caption,
                                                   const std::string& message,
                                                   const std::vector<std::string>& buttons,
                                                   bool cancelable, PromptClickHandler onClick) {
  ShowPromptMessageBox(caption, message, std::string(), buttons, cancelable, std::move(onClick));
}

void NativeDialogsPluginBase::ShowPromptMessageBox(const std::string& caption,
                                                   const std::string& message,
                                                   const std::string& prompt,
                                                   const std::vector<std::string>& buttons,
                                                   bool cancelable, PromptClickHandler onClick) {
  // The answer's values are positional: the pressed button's text, then the entered text. An
  // answer to a prompt must therefore carry at least two values.
  Show(
      buttons,
      [&] { return CallShowPromptMessageBox(caption, message, prompt, buttons, cancelable); },
      [onClick = std::move(onClick)](const std::vector<std::string>& values) {
        if (onClick) onClick(values[0], values[1]);
      });
}

void NativeDialogsPluginBase::ShowSecurePromptMessageBox(const std::string& caption,
                                                         const std::string& message,
                                                         const std::vector<std::string>& buttons,
                                                         bool cancelable,
                                                         PromptClickHandler onClick) {
  ShowSecurePromptMessageBox(caption, message, std::string(), buttons, cancelable,
                             std::move(onClick));
}

void NativeDialogsPluginBase::ShowSecurePromptMessageBox(
    const std::string& caption, const std::string& message, const std::string& prompt,
    const std::vector<std::string>& buttons, bool cancelable, PromptClickHandler onClick) {
  // Same answer layout as the plain prompt; only the platform call differs.
  Show(
      buttons,
      [&] { return CallShowSecurePromptMessageBox(caption, message, prompt, buttons, cancelable); },
      [onClick = std::move(onClick)](const std::vector<std::string>& values) {
        if (onClick) onClick(values[0], values[1]);
      });
}

void NativeDialogsPluginBase::ShowLoginPasswordMessageBox(const std::string& caption,
                                                          const std::string& message,
                                                          const std::vector<std::string>& buttons,
                                                          bool cancelable,
                                                          LoginPasswordClickHandler onClick) {
  ShowLoginPasswordMessageBox(caption, message, std::string(), std::string(), buttons, cancelable,
                              std::move(onClick));
}

void NativeDialogsPluginBase::ShowLoginPasswordMessageBox(
    const std::string& caption, const std::string& message, const std::string& login,
    const std::string& password, const std::vector<std::string>& buttons, bool cancelable,
    LoginPasswordClickHandler onClick) {
  // The answer must carry three values in this order: button, login, password. For example, {"OK",
  // "ann", "pw"} calls onClick("OK", "ann", "pw").
  Show(
      buttons,
      [&] {
        return CallShowLoginPasswordMessageBox(caption, message, login, password, buttons,
                                               cancelable);
      },
      [onClick = std::move(onClick)](const std::vector<std::string>& values) {
        if (onClick) onClick(values[0], values[1], values[2]);
      });
}

// Goes past Show, so there is no button check, id or stored action. Without a dialogs platform it
// does nothing and logs nothing.
void NativeDialogsPluginBase::ShowProgressDialog(const std::string& caption,
                                                 const std::string& message, bool cancelable,
                                                 bool mbProgress) {
  if (HasDialogsPlatform()) CallShowProgressDialog(caption, message, cancelable, mbProgress);
}

void NativeDialogsPluginBase::HideProgressDialog() {
  if (HasDialogsPlatform()) CallHideProgressDialog();
}

}  // namespace plugins
