#pragma once

// The client's login road until the loading screen drives it: authenticate, then sign in with the
// authentication's social data; a sign-in refused with UserAgreementIsNotAccepted (-16) accepts
// the personal-data agreement and signs in again, once. Sign-in runs with the silent error
// policy. The steps are recorded in order ("Authenticate", "SignIn", "UserAgreement.Accept", then
// "Signed in" or "Failed"); the commands' callbacks may come on any thread, and every read is
// thread-safe.
//
//   auto road = std::make_shared<game::LoginRoad>();
//   road->Start();
//   ... road->Done() ...
//
// Nothing secret is logged: the success line says only where the static data came from.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/sign_in_dto.h"

namespace game {

class LoginRoad : public std::enable_shared_from_this<LoginRoad> {
 public:
  // Starts the road once; a second call is an InvalidOperationException.
  void Start();

  bool Done() const;
  bool SignedIn() const;
  // Why the road failed; none while it runs, after a success, and for an authentication reply
  // without its success part.
  std::exception_ptr Error() const;
  std::vector<std::string> Steps() const;
  // The last sign-in's reply; none before one succeeded.
  std::shared_ptr<const SignInResultDto> Reply() const;

 private:
  void SignIn(const UserSocialData& socialData);
  void Accept(const UserSocialData& socialData);
  void Record(std::string step);
  void Finish(const SignInResultDto& reply);
  void Fail(std::exception_ptr e);

  mutable std::mutex _mutex;  // guards the members below but _accepted
  bool _started = false;
  bool _done = false;
  bool _signedIn = false;
  std::exception_ptr _error;
  std::vector<std::string> _steps;
  std::shared_ptr<const SignInResultDto> _reply;
  bool _accepted = false;  // the commands run one after another
};

}  // namespace game
