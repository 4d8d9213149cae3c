#pragma once

// A fallback switch the test sets.

#include <atomic>

#include "game/models/network/http_requests_fallback.h"

namespace test_support {

class FakeHttpRequestsFallback : public game::IHttpRequestsFallback {
 public:
  bool IsEnabled() const override { return enabled.load(); }
  std::atomic<bool> enabled{false};
};

}  // namespace test_support
