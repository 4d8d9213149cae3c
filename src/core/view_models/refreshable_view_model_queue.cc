/*
 * Numbers refresh passes per thread and shortens class names for logs and exceptions.
 */
#include "core/view_models/refreshable_view_model_queue.h"

#include <atomic>

#include "base/type_name.h"

namespace core {
namespace {

thread_local uint64_t tCurrentRefreshPass = 0;
constinit std::atomic<uint64_t> gLastRefreshPass{0};

}  // namespace

uint64_t CurrentRefreshPass() noexcept { return tCurrentRefreshPass; }

namespace detail {

RefreshPassScope::RefreshPassScope() noexcept : _outer(tCurrentRefreshPass) {
  // Adding 1 keeps 0 free to mean no pass. Relaxed order is enough: the number only has to be
  // unique across threads and publishes no other data.
  tCurrentRefreshPass = gLastRefreshPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

RefreshPassScope::~RefreshPassScope() { tCurrentRefreshPass = _outer; }

std::string ShortClassName(const std::type_info& type) {
  std::string name = base::TypeName(type, false);
  // Cuts at the first '<', so "A<B<C>>" becomes "A".
  if (size_t open = name.find('<'); open != std::string::npos) name.resize(open);
  return name;
}

}  // namespace detail
}  // namespace core
