#pragma once

// The engine component that takes the help desk's native messages: the SDK's answers
// ("OnZendeskCallback") and the support Java class's picked image, answer and permission
// ("AttachImage", "OnAnswerReceived", "OnConfirmPermission"). The native side addresses its
// object by name and these methods by their names. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/message_receiver.h"

namespace plugins {

class ZendeskBehaviour final : public platform::engine::Component,
                               public platform::engine::IMessageReceiver {
 public:
  ENGINE_COMPONENT(ZendeskBehaviour, Component);

  base::MulticastEvent<const std::string&> ImagePathSelected;
  base::MulticastEvent<const std::string&> AnswerReceived;
  base::MulticastEvent<const std::string&> ConfirmPermissionReceived;

  // The route of the SDK's answers; replaces the one set before.
  void Initialize(std::function<void(const std::string&)> callback);

  void OnZendeskCallback(const std::string& data);
  void AttachImage(const std::string& filepath);
  // An empty text is ignored.
  void OnAnswerReceived(const std::string& json);
  // An empty text is ignored.
  void OnConfirmPermission(const std::string& json);

  // A failure of a handler is logged with the method's name, never thrown into the engine's
  // delivery.
  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  std::function<void(const std::string&)> _onResponseHandle;
};

}  // namespace plugins
