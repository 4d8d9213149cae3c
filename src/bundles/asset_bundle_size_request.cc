/*
 * Finds the size of a bundle file over several frames, asking the server only when the shared
 * table has no useful answer. The routine looks in the table, sends the request, yields until it
 * is done, then writes the size both to the object and to the table, so later probes of the same
 * url can finish at once. The static methods read or clear that same table. Each access takes the
 * table's lock for its own short step, and the lock is never held across a yield.
 */
#include "bundles/asset_bundle_size_request.h"

#include <charconv>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/immortal.h"
#include "bundles/bundle_url_builder.h"
#include "platform/engine/console.h"
#include "platform/engine/web_request.h"

namespace bundles {
namespace {

// Urls in the order first stored, with their sizes.
struct BundleSizeTable {
  // Guards both containers below, which must change together: each url in the map stands exactly
  // once in the queue.
  std::mutex syncObject;
  std::unordered_map<std::string, int64_t> sizes;
  std::deque<std::string> order;
};

// Built on the first call and never destroyed, so a thread still running at process exit can use
// it.
BundleSizeTable& KnownBundleSizes() {
  static base::NoDestructor<BundleSizeTable> table;
  return table.Get();
}

void StoreBundleSize(const std::string& url, int64_t size) {
  auto& table = KnownBundleSizes();
  std::lock_guard lock(table.syncObject);
  // The flag is true only for a new url. Storing a url again updates its size but keeps its old
  // place in the queue, so no url is queued twice.
  if (table.sizes.insert_or_assign(url, size).second) {
    table.order.push_back(url);
    // With the limit at 1024, storing the 1025th url drops the one stored first.
    while (table.order.size() > AssetBundleSizeRequest::kMaxSizes) {
      table.sizes.erase(table.order.front());
      table.order.pop_front();
    }
  }
}

// The platform's 64-bit parse: surrounding white space and a sign allowed.
int64_t ParseContentLength(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars takes a minus sign but rejects a plus sign, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the general check below, which would report this error as a bad format;
  // 9223372036854775808, one above the largest value, ends here.
  if (error == std::errc::result_out_of_range) {
    throw base::OverflowException("Value was either too large or too small for an Int64.");
  }
  // Parsing stops at the first character that is no digit, so "12a" yields 12 with the end short
  // of the text and is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw base::FormatException("Input string was not in a correct format.");
  }
  return value;
}

}  // namespace

std::optional<int64_t> AssetBundleSizeRequest::KnownSize(const std::string& url) {
  auto& table = KnownBundleSizes();
  std::lock_guard lock(table.syncObject);
  const auto found = table.sizes.find(url);
  if (found == table.sizes.end()) return std::nullopt;
  return found->second;
}

std::size_t AssetBundleSizeRequest::KnownSizeCount() {
  auto& table = KnownBundleSizes();
  std::lock_guard lock(table.syncObject);
  return table.sizes.size();
}

void AssetBundleSizeRequest::ClearKnownSizes() {
  auto& table = KnownBundleSizes();
  std::lock_guard lock(table.syncObject);
  table.sizes.clear();
  table.order.clear();
}

platform::engine::Routine AssetBundleSizeRequest::SendRequest() {
  // A stored 0 counts as unknown, so a url whose probe failed is asked for again next time.
  if (const auto known = KnownSize(_url); known && *known != 0) {
    Value = *known;
    co_return;
  }
  const std::string fileName = BundleFileNameWithoutExtension(_url);
  platform::engine::Console::Warning(base::Format("[Bundle-Head-L]    '{0}'", fileName));
  const auto started = std::chrono::steady_clock::now();
  auto request = std::make_unique<platform::engine::WebRequest>(_url, "HEAD", nullptr, nullptr);
  request->SetTimeout(DefaultTimeout);
  request->SendWebRequest();
  while (!request->IsDone()) co_yield {};

  int64_t size = 0;
  // A failed request is only logged: size stays 0 and is still stored below.
  if (request->IsNetworkError() || request->IsHttpError()) {
    platform::engine::Console::Error("[Bundle-Head-E]    Error while loading bundle size: " +
                                     request->Error());
  } else {
    const auto length = request->GetResponseHeader("Content-Length");
    if (length && !length->empty()) size = ParseContentLength(*length);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    // The division drops the remainder, so 1999 bytes are logged as 1 KB.
    platform::engine::Console::Warning(
        base::Format("[Bundle-Head-D]    '{0}' , Size = {1} KB, loaded time = {2} ms.", fileName,
                     size / 1000, static_cast<int64_t>(elapsed)));
  }
  Value = size;
  StoreBundleSize(_url, size);
}

}  // namespace bundles
