#include "platform/helpdesk/response_dispatcher.h"

#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/helpdesk/raw_json.h"

namespace platform::helpdesk {

namespace {

logging::ILog& HelpDeskDispatchLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HelpDeskSdk");
  return log;
}

}  // namespace

std::string ResponseDispatcher::Add(Callback callback) {
  if (!callback) throw base::ArgumentNullException("callback");
  std::lock_guard lock(_mutex);
  std::string id = std::to_string(++_nextId);
  _pending.emplace(id, std::move(callback));
  return id;
}

bool ResponseDispatcher::Dispatch(std::string_view text) {
  HelpDeskAnswer answer;
  try {
    answer = ParseAnswer(text);
  } catch (const MalformedAnswerException& e) {
    HelpDeskDispatchLog().Warn(std::string("Dropped a help-desk answer: ") + e.what());
    return false;
  }
  Callback callback;
  {
    std::lock_guard lock(_mutex);
    const auto found = _pending.find(answer.RequestId);
    if (found != _pending.end()) {
      callback = std::move(found->second);
      _pending.erase(found);
    }
  }
  if (!callback) {
    HelpDeskDispatchLog().Warn("Dropped a help-desk answer: no call waits for it");
    return false;
  }
  callback(answer.Value, std::move(answer.Error));
  return true;
}

size_t ResponseDispatcher::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _pending.size();
}

}  // namespace platform::helpdesk
