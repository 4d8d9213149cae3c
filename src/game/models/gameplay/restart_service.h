#pragma once

// Restarting the application: the running services stop and fresh ones start on a later frame,
// with the options recorded for the new start. Any thread.
//
// The parameters may carry a forced login with its credentials: they are never logged or
// formatted.

#include <memory>
#include <utility>

#include "base/atomic_shared_ptr.h"
#include "core/app/app_contracts.h"
#include "core/app/service.h"

namespace game {

// The forced login of the loading screen; made and read by the login flow, carried unchanged.
struct ExplicitLoginData;

// The options of one application start.
struct RestartParameters {
  // The forced login for the loading screen, or none.
  std::shared_ptr<const ExplicitLoginData> ExplicitLogin;

  static RestartParameters Default() { return {}; }
  static RestartParameters WithExplicitLogin(std::shared_ptr<const ExplicitLoginData> login) {
    return {std::move(login)};
  }
};

class IRestartService {
 public:
  virtual ~IRestartService() = default;
  // Stores `parameters` for the next start, then asks the backend to restart.
  virtual void RequestRestart(RestartParameters parameters) = 0;
};

// The one entry point of every restart: records how the next start logs in, then asks the
// application backend to tear the services down and build them again.
class RestartService final : public core::Service, public IRestartService {
 public:
  // The backend outlives every service it registers (the game application's case).
  explicit RestartService(core::IAppBackend& backend);
  // Keeps the backend alive; null is ArgumentNullException "backend".
  explicit RestartService(std::shared_ptr<core::IAppBackend> backend);

  void RequestRestart(RestartParameters parameters) override;
  // The parameters of the last requested restart (Default() before any); read by the backend
  // when it carries the restart out.
  RestartParameters Parameters() const;

 private:
  const std::shared_ptr<core::IAppBackend> _owner;  // empty when the backend is not owned
  core::IAppBackend& _backend;
  base::AtomicSharedPtr<const RestartParameters> _parameters;
};

}  // namespace game
