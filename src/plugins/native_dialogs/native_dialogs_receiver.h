#pragma once

// The engine component on the object "NativeDialogsPluginReceiver" that takes the platform's
// answers to its boxes: one text of lines separated by line feeds, the box's kind, its id in
// decimal and the kind's values:
//
//   "MessageBox"               button
//   "PromptMessageBox"         button, entered text
//   "SecurePromptMessageBox"   button, entered text
//   "LoginPasswordMessageBox"  button, login, password
//
// A first line of any other value is ignored; a reply too short for its kind or whose id is no
// number is ignored with a warning naming the kind. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/message_receiver.h"

namespace plugins {

class NativeDialogsReceiver final : public platform::engine::Component,
                                    public platform::engine::IMessageReceiver {
 public:
  ENGINE_COMPONENT(NativeDialogsReceiver, Component);

  using ButtonClickedEvent = base::MulticastEvent<int32_t, const std::vector<std::string>&>;

  // The box's id and its values.
  ButtonClickedEvent& ButtonClicked() { return _buttonClicked; }

  void MessageBoxButtonClicked(const std::string& text);
  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  ButtonClickedEvent _buttonClicked;
};

}  // namespace plugins
