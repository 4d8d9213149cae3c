#pragma once

// The login part of the composite model; its authentication state is a child wrapper.

#include <memory>
#include <utility>

#include "core/models/settings/dynamic_settings_service.h"

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_model.h"

namespace game {

class LoginWrapper final : public LoginWrapperReadonly {
 public:
  // The stores of the authentication state: the device's local store and the cloud store.
  LoginWrapper(std::shared_ptr<core::IDynamicSettingsService> localSettings,
               std::shared_ptr<core::IDynamicSettingsService> cloudSettings)
      : _auth(Add(
            std::make_shared<AuthWrapper>(std::move(localSettings), std::move(cloudSettings)))) {}

  const AuthWrapperReadonly& Auth() const override { return *_auth; }
  AuthWrapper& Auth() { return *_auth; }

 private:
  const std::shared_ptr<AuthWrapper> _auth;
};

}  // namespace game
