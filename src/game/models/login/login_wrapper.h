#pragma once

// The login part of the composite model; its authentication state is a child wrapper.

#include <memory>

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_model.h"

namespace game {

class LoginWrapper final : public LoginWrapperReadonly {
 public:
  LoginWrapper() : _auth(Add(std::make_shared<AuthWrapper>())) {}

  const AuthWrapperReadonly& Auth() const override { return *_auth; }
  AuthWrapper& Auth() { return *_auth; }

 private:
  const std::shared_ptr<AuthWrapper> _auth;
};

}  // namespace game
