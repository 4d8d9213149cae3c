#pragma once

#include "core/app/app_contracts.h"
#include "core/app/service.h"

namespace game {

// Whether the application is quitting, for code without a reference to the backend. Any thread.
class IBackendStateService {
 public:
  virtual ~IBackendStateService() = default;
  virtual bool Closing() const = 0;
};

class BackendStateService final : public core::Service, public IBackendStateService {
 public:
  // The backend outlives every service it registers.
  explicit BackendStateService(core::IAppBackend& backend) : _backend(backend) {}
  bool Closing() const override { return _backend.AppClosing(); }

 private:
  core::IAppBackend& _backend;
};

}  // namespace game
