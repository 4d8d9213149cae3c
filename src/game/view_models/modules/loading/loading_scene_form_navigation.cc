/*
 * Builds the navigation first and then checks the login through the navigation's own guard
 * service, so the caller gets the object whatever the check finds.
 */
#include "game/view_models/modules/loading/loading_scene_form_navigation.h"

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log_manager.h"

namespace game {

std::shared_ptr<LoadingSceneFormNavigation> LoadingSceneFormNavigation::Create(
    std::shared_ptr<const ExplicitLoginData> explicitLogin) {
  auto navigation = std::make_shared<LoadingSceneFormNavigation>(std::move(explicitLogin));
  // The guard is held until return and covers the whole check.
  auto guard = navigation->_models->ReadOrUseCurrent();
  if (guard.Model()->Login().Auth().IsAuthenticated()) {
    logging::LogManager::GetLogger("LoadingSceneForm").Error("Already authenticated!");
  }
  return navigation;
}

}  // namespace game
