#pragma once

// Whether requests go through the engine's web request because the system client failed with a
// secure channel failure. The registered strategy factory answers it. Any thread.

namespace game {

class IHttpRequestsFallback {
 public:
  virtual ~IHttpRequestsFallback() = default;
  virtual bool IsEnabled() const = 0;
};

}  // namespace game
