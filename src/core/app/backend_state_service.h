#pragma once

namespace core {

// Whether the application is quitting, for code without a reference to the backend. Any thread.
class IBackendStateService {
 public:
  virtual ~IBackendStateService() = default;
  virtual bool Closing() const = 0;
};

}  // namespace core
