/*
 * Attaches diagnostic values, such as server addresses, retry number and elapsed time, to
 * exceptions and reads them back later. The values live in a process-wide table keyed by the
 * address of the exception object, since an exception_ptr has no room for extra data. The write
 * methods go through Step, which turns a failure to collect or store a value into a warning. The
 * read methods go through Read, which also searches the inner exceptions and checks the stored
 * type.
 */
#include "core/models/network/http_web_request_extensions.h"

#include <deque>
#include <mutex>
#include <utility>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "base/immortal.h"
#include "logging/log_manager.h"
#include "platform/http/http_client.h"

namespace core {

namespace {

logging::ILog& HttpWebRequestExtensionsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HttpWebRequestExtensions");
  return log;
}

// Holding the exception_ptr matters for correctness: a freed exception's address could be reused,
// and a new exception would then appear to own the old data.
struct Entry {
  std::exception_ptr exception;  // keeps the object, and so its address, alive
  const void* object;
  base::Dictionary<std::string, ExceptionData::Value> data;
};

struct Table {
  std::mutex mutex;
  std::deque<Entry> entries;  // oldest first
};

Table& TheTable() {
  static base::NoDestructor<Table> table;
  return table.Get();
}

// Gives null for something thrown that is not a std::exception; TryAdd then stores nothing.
const void* ObjectOf(const std::exception_ptr& e) {
  return static_cast<const void*>(base::ExceptionAs<std::exception>(e));
}

// A null exception is the caller's error and throws. A missing key and a value stored under
// another type both give no value.
template <class T>
std::optional<T> Read(const std::exception_ptr& e, std::string_view key) {
  if (!e) throw base::ArgumentNullException("e");
  auto value = ExceptionData::Find(e, key);
  if (!value) return std::nullopt;
  if (const auto* typed = std::get_if<T>(&*value)) return *typed;
  return std::nullopt;
}

// The host of a URL, as the client keys its servers ("scheme://host:port").
std::string HostOf(const std::string& url) {
  auto key = platform::http::HttpClient::ServerKey(url);
  auto start = key.find("://") + 3;
  auto host = key.substr(start, key.rfind(':') - start);
  if (host.size() > 1 && host.front() == '[') host = host.substr(1, host.size() - 2);
  return host;
}

template <class F>
void Step(const char* warning, F&& step) noexcept {
  try {
    step();
  } catch (...) {
    HttpWebRequestExtensionsLog().Warn(warning, std::current_exception());
  }
}

}  // namespace

// An exception that is already in the table gets the value in its existing entry, so each object
// has one entry. The search and the insertion share one lock, so two threads cannot both add an
// entry for it.
bool ExceptionData::TryAdd(const std::exception_ptr& e, std::string_view key, Value value) {
  const void* object = ObjectOf(e);
  if (!object) return false;
  auto& table = TheTable();
  std::lock_guard lock(table.mutex);
  for (auto& entry : table.entries) {
    if (entry.object == object) return entry.data.TryAdd(std::string(key), std::move(value));
  }
  // The table is bounded, since each entry keeps its exception alive. The entry added first goes
  // first, however recently it was read, and its values can no longer be found.
  if (table.entries.size() == kMaxEntries) table.entries.pop_front();
  table.entries.push_back({e, object, {}});
  table.entries.back().data.Add(std::string(key), std::move(value));
  return true;
}

// Searches from the given exception inwards and returns a copy of the first match, so a value on
// the outer exception hides one on the inner. Values written before an exception was wrapped are
// thus still found through the wrapper. A null exception gives no value.
std::optional<ExceptionData::Value> ExceptionData::Find(const std::exception_ptr& e,
                                                        std::string_view key) {
  auto& table = TheTable();
  std::string name(key);
  for (auto current = e; current;) {
    const void* object = ObjectOf(current);
    {
      std::lock_guard lock(table.mutex);
      for (const auto& entry : table.entries) {
        Value value;
        if (entry.object == object && entry.data.TryGetValue(name, value)) return value;
      }
    }
    const auto* withInner = base::ExceptionAs<base::Exception>(current);
    // The chain ends at the first exception that is not a base::Exception or has no inner one.
    current = withInner ? withInner->InnerException() : nullptr;
  }
  return std::nullopt;
}

// Each list is collected in its own step, so failing to get one does not lose the others. The host
// lookup is done only on request.
void HttpWebRequestExtensions::WriteIPs(platform::http::IHttpClient& client, const std::string& url,
                                        const std::exception_ptr& e, bool resolve) {
  if (!e) throw base::ArgumentNullException("e");
  Step("Cannot put used ips",
       [&] { ExceptionData::TryAdd(e, UsedIpAddresses, client.UsedAddresses(url)); });
  Step("Cannot put using ips",
       [&] { ExceptionData::TryAdd(e, UsingIpAddresses, client.UsingAddresses(url)); });
  if (!resolve) return;
  Step("Cannot put all ips", [&] {
    // HostOf runs inside the step, so a URL it cannot handle also ends as a warning.
    ExceptionData::TryAdd(e, AllIpAddresses, platform::http::HttpClient::ResolveHost(HostOf(url)));
  });
}

// The stored type must match the one the reader asks for: int32_t here, int64_t for the elapsed
// time. A mismatch would read as no value.
void HttpWebRequestExtensions::WriteRetryNumber(int32_t value,
                                                const std::exception_ptr& e) noexcept {
  Step("Cannot retry number", [&] { ExceptionData::TryAdd(e, RetryNumber, value); });
}

void HttpWebRequestExtensions::WriteElapsedMilliseconds(int64_t value,
                                                        const std::exception_ptr& e) noexcept {
  Step("Cannot elapsed milliseconds",
       [&] { ExceptionData::TryAdd(e, ElapsedMilliseconds, value); });
}

// No value means that nothing was stored or the entry was dropped; an empty list means that the
// client reported no addresses.
std::optional<std::vector<std::string>> HttpWebRequestExtensions::TryReadUsedIPs(
    const std::exception_ptr& e) {
  return Read<std::vector<std::string>>(e, UsedIpAddresses);
}
std::optional<std::vector<std::string>> HttpWebRequestExtensions::TryReadUsingIPs(
    const std::exception_ptr& e) {
  return Read<std::vector<std::string>>(e, UsingIpAddresses);
}
std::optional<std::vector<std::string>> HttpWebRequestExtensions::TryReadAllIPs(
    const std::exception_ptr& e) {
  return Read<std::vector<std::string>>(e, AllIpAddresses);
}
std::optional<int32_t> HttpWebRequestExtensions::TryReadRetryNumber(const std::exception_ptr& e) {
  return Read<int32_t>(e, RetryNumber);
}
std::optional<int64_t> HttpWebRequestExtensions::TryReadElapsedMilliseconds(
    const std::exception_ptr& e) {
  return Read<int64_t>(e, ElapsedMilliseconds);
}

}  // namespace core
