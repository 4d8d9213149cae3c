#pragma once

// Records every engine log entry while it lives, from any thread, whatever logger a class cached:
// it listens to EngineLogger's two events. A raise in flight when it is destroyed (a pool thread
// still logging after the test's last step) writes to the shared record, which its handlers keep
// alive.

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/event_handlers.h"
#include "logging/engine_logger.h"

namespace test_support {

struct CapturedLog {
  logging::LoggingLevel Level;
  std::string Message;           // from LogAdded
  std::exception_ptr Exception;  // from LogAdded
  std::string Entry;             // the formatted entry, from BreadcrumbAdded
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The entries in the order they were logged (the two events of one entry are joined).
  std::vector<CapturedLog> Logs() const;
  // The first entry of that level whose message contains `text`.
  std::optional<CapturedLog> Find(logging::LoggingLevel level, std::string_view text) const;
  bool Contains(logging::LoggingLevel level, std::string_view text) const {
    return Find(level, text).has_value();
  }
  size_t Count(logging::LoggingLevel level) const;
  // The entries of any level whose message begins with `prefix`.
  size_t CountStartingWith(std::string_view prefix) const;
  void Clear();

 private:
  struct Record {
    // Joins the event's half to the entry the same thread began with the other event, or
    // begins a new entry.
    void Add(logging::LoggingLevel level, const std::string* message,
             const std::exception_ptr* exception, const std::string* entry);

    mutable std::mutex mutex;
    std::vector<CapturedLog> logs;
    struct Open {
      size_t index;
      bool hasMessage;  // which of the two events arrived
    };
    std::unordered_map<std::thread::id, Open> open;  // entries waiting for their second event
  };

  std::shared_ptr<Record> _record = std::make_shared<Record>();
  base::HandlerId _logAdded;
  base::HandlerId _breadcrumbAdded;
};

}  // namespace test_support
