#pragma once

// Restarting the application: the running services stop and fresh ones start on a later frame,
// with the options recorded for the new start. Any thread.

#include <memory>
#include <utility>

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

}  // namespace game
