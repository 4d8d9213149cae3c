#pragma once

// The advertisement manager as the login code uses it: the signed-in account for the
// advertising SDK. Implemented by the advertisement plugin; optional for its callers.

#include <string_view>

namespace plugins {

class IAdvertisementService {
 public:
  virtual ~IAdvertisementService() = default;

  // Handed to the SDK on the main thread (at once when already on it). Any thread.
  virtual void SetUserId(std::string_view userId) = 0;
};

}  // namespace plugins
