#pragma once

// The rewarded-video ads service as the login code uses it: the signed-in account for the ads
// SDK. Implemented by the ads plugin; optional for its callers.

#include <string_view>

namespace plugins {

class IAdsService {
 public:
  virtual ~IAdsService() = default;

  // Handed to the SDK on the main thread. Any thread.
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace plugins
