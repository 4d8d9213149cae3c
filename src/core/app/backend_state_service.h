#pragma once

namespace core {

// Whether the application is quitting, or stopping at all, for code without a reference to the
// backend. Any thread.
class IBackendStateService {
 public:
  virtual ~IBackendStateService() = default;
  virtual bool Closing() const = 0;
  // Quitting, or the stop of a restart: the services are going away.
  virtual bool Stopping() const = 0;
};

}  // namespace core
