/*
 * Answers whether the application is closing or stopping by asking the backend at each call; it
 * stores no answer itself, so a change in the backend shows at once.
 */
#pragma once

#include "core/app/app_contracts.h"
#include "core/app/backend_state_service.h"
#include "core/app/service.h"

namespace game {

class BackendStateService final : public core::Service, public core::IBackendStateService {
 public:
  // The backend outlives every service it registers.
  explicit BackendStateService(core::IAppBackend& backend) : _backend(backend) {}
  bool Closing() const override { return _backend.AppClosing(); }
  bool Stopping() const override { return _backend.AppStopping(); }

 private:
  core::IAppBackend& _backend;
};

}  // namespace game
