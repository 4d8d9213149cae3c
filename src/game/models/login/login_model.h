#pragma once

// The login part of the one guarded model, as the game commands read it (under its read guard).

#include "core/models/guards/model.h"
#include "game/models/common/wrapper.h"

namespace game {

class AuthWrapperReadonly;
class LoginWrapper;
class LocalGameSettingsWrapper;
class LocalGameSettingsWrapperReadonly;
class SupportWrapper;
class SupportWrapperReadonly;

class LoginWrapperReadonly : public Wrapper {
 public:
  // The authentication state.
  virtual const AuthWrapperReadonly& Auth() const = 0;
};

class ILoginModelReadonly : public virtual core::IModel {
 public:
  virtual const LoginWrapperReadonly& Login() const = 0;
  // The support tickets and the device's own game settings; the composite model builds them.
  virtual const SupportWrapperReadonly& Support() const = 0;
  virtual const LocalGameSettingsWrapperReadonly& LocalGameSettings() const = 0;
};

class ILoginModel : public virtual ILoginModelReadonly {
 public:
  using ILoginModelReadonly::LocalGameSettings;
  using ILoginModelReadonly::Login;
  using ILoginModelReadonly::Support;

  virtual LoginWrapper& Login() = 0;
  virtual SupportWrapper& Support() = 0;
  virtual LocalGameSettingsWrapper& LocalGameSettings() = 0;
};

}  // namespace game
