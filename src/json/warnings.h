#pragma once

#include <functional>
#include <string_view>

namespace json {

// The listener of the library's warnings (absent by default). Setting and raising may happen on
// any thread; the listener is called outside any lock.
void SetWarningOccured(std::function<void(std::string_view)> listener);
// Passes the message to the listener when one is set; otherwise drops it.
void RaiseWarningOccured(std::string_view message);

}  // namespace json
