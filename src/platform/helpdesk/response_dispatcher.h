#pragma once

// The help-desk SDK's table of calls waiting for their answer. A call takes an id with its
// callback; the answer text that comes back to the receiver object (raw_json.h) names that id,
// and Dispatch calls the callback once with the answer's value and error, then forgets it.
//
// Threads: Add and Dispatch may run on any thread; the table is kept under the dispatcher's
// lock, and no callback runs while it is held. A callback runs on the thread that dispatches
// (the main thread, where the engine delivers the receiver's messages).

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/helpdesk/help_desk_error.h"
#include "platform/helpdesk/raw_value.h"

namespace platform::helpdesk {

class ResponseDispatcher {
 public:
  using Callback = std::function<void(const RawValue& value, std::optional<HelpDeskError> error)>;

  // Keeps the callback (none is ArgumentNullException) under a fresh id and answers the id.
  std::string Add(Callback callback);
  // Parses the answer and calls its pending callback once. An answer that does not parse, or
  // names no pending id (a second answer included), is dropped with a Warn that never carries
  // its text; answers false then.
  bool Dispatch(std::string_view text);
  // The calls still waiting.
  size_t PendingCount() const;

 private:
  mutable std::mutex _mutex;  // guards _pending and _nextId
  std::unordered_map<std::string, Callback> _pending;
  uint64_t _nextId = 0;
};

}  // namespace platform::helpdesk
