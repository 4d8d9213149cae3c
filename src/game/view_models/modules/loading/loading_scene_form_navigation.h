#pragma once

// The start-up loading form "LoadingSceneForm" on the LoadingScreen layer, opened once the
// application has initialised its services (and again after a restart). It carries the forced
// login a restart handed over; the loading screen reads it once and drops it after sending it.
// Made through Create, which logs "Already authenticated!" when this run is already
// authenticated (the road goes on all the same).

#include <memory>
#include <utility>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/login_model.h"

namespace game {

class LoadingSceneFormNavigation final : public core::FormNavigation<LoadingSceneFormNavigation> {
 public:
  explicit LoadingSceneFormNavigation(std::shared_ptr<const ExplicitLoginData> explicitLogin)
      : FormNavigation("LoadingSceneForm", core::LayerId::LoadingScreen),
        _explicitLogin(std::move(explicitLogin)) {}

  // The navigation, after checking the login model under a read-or-current guard.
  static std::shared_ptr<LoadingSceneFormNavigation> Create(
      std::shared_ptr<const ExplicitLoginData> explicitLogin);

  // The restart's forced login; null on a normal start and once it has been sent.
  const std::shared_ptr<const ExplicitLoginData>& ExplicitLogin() const noexcept {
    return _explicitLogin;
  }
  // Drops the credentials once the authentication request holds them.
  void ForgetExplicitLogin() noexcept { _explicitLogin = nullptr; }

 private:
  std::shared_ptr<const ExplicitLoginData> _explicitLogin;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _models =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
};

}  // namespace game
