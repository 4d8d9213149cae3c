#pragma once

// A component that takes engine messages: a method name and one text, sent to its object by
// name through the host (Host::SendMessage). Main thread only.

#include <string>
#include <string_view>

namespace platform::engine {

class IMessageReceiver {
 public:
  virtual ~IMessageReceiver() = default;

  // Answers whether the component has a method of that name; a method that takes no text
  // ignores it.
  virtual bool ReceiveMessage(std::string_view method, const std::string& text) = 0;
};

}  // namespace platform::engine
