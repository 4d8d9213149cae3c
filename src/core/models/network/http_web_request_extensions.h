#pragma once

// Diagnostic data the system strategy attaches to a failure, read back by the request analytics:
// the remote addresses of the request's server, the retry number and the elapsed time. Our
// exceptions are immutable once thrown, so the data lives in a process-wide table keyed by the
// exception object; the table keeps the exception alive while it holds its entry and forgets the
// oldest entries beyond kMaxEntries. Any thread.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::http {
class IHttpClient;
}

namespace core {

// One failure's data dictionary.
class ExceptionData {
 public:
  using Value = std::variant<std::vector<std::string>, int32_t, int64_t>;
  static constexpr size_t kMaxEntries = 256;

  // Adds the key to e's data unless it is there; false when it was (or e is none or not a
  // std::exception).
  static bool TryAdd(const std::exception_ptr& e, std::string_view key, Value value);
  // The value of the first exception of e's inner chain, from e inwards, that has the key.
  static std::optional<Value> Find(const std::exception_ptr& e, std::string_view key);
};

class HttpWebRequestExtensions {
 public:
  static constexpr std::string_view UsedIpAddresses = "HttpWebRequest_Used_IpAddresses";
  static constexpr std::string_view UsingIpAddresses = "HttpWebRequest_Using_IpAddresses";
  static constexpr std::string_view AllIpAddresses = "HttpWebRequest_All_IpAddresses";
  static constexpr std::string_view RetryNumber = "HttpWebRequest_RetryNumber";
  static constexpr std::string_view ElapsedMilliseconds = "HttpWebRequest_ElapsedMilliseconds";

  // The addresses the client's connections to the URL's server have used and use now, and
  // (unless `resolve` is false) those the host name resolves to; each written when absent. A
  // failing step logs a warning ("Cannot put used ips", "Cannot put using ips", "Cannot put all
  // ips") and the next one still runs. A missing e is ArgumentNullException "e".
  static void WriteIPs(platform::http::IHttpClient& client, const std::string& url,
                       const std::exception_ptr& e, bool resolve);
  // Written when absent; a failure logs "Cannot retry number" or "Cannot elapsed milliseconds".
  static void WriteRetryNumber(int32_t value, const std::exception_ptr& e) noexcept;
  static void WriteElapsedMilliseconds(int64_t value, const std::exception_ptr& e) noexcept;

  // The value of the first exception of the chain that has the key, when it has the expected
  // type. A missing e is ArgumentNullException "e".
  static std::optional<std::vector<std::string>> TryReadUsedIPs(const std::exception_ptr& e);
  static std::optional<std::vector<std::string>> TryReadUsingIPs(const std::exception_ptr& e);
  static std::optional<std::vector<std::string>> TryReadAllIPs(const std::exception_ptr& e);
  static std::optional<int32_t> TryReadRetryNumber(const std::exception_ptr& e);
  static std::optional<int64_t> TryReadElapsedMilliseconds(const std::exception_ptr& e);
};

}  // namespace core
