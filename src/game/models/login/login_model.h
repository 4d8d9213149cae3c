#pragma once

// The login part of the one guarded model, as the game commands read it (under its read guard).

#include "core/models/guards/model.h"
#include "game/models/login/auth_wrapper_readonly.h"

namespace game {

class LoginWrapperReadonly {
 public:
  virtual ~LoginWrapperReadonly() = default;

  // The authentication state.
  virtual const AuthWrapperReadonly& Auth() const = 0;
};

class ILoginModelReadonly : public virtual core::IModel {
 public:
  virtual const LoginWrapperReadonly& Login() const = 0;
};

}  // namespace game
