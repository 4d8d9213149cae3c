/*
 * Builds a new shared navigation per call and sets its restart flag before either opening path;
 * the preparing path relies on shared ownership to outlive this call.
 */
#include "game/view_models/modules/support/support_form_service.h"

#include <memory>

#include "game/view_models/modules/support/navigation/support_form_navigation.h"

namespace game {

void SupportFormService::Open(bool restartRequired, bool withSupportAuthorization) {
  auto navigation = std::make_shared<SupportFormNavigation>();
  navigation->RestartRequired(restartRequired);
  if (withSupportAuthorization) {
    navigation->OpenWithSupportAuthorization();
  } else {
    navigation->Open();
  }
}

}  // namespace game
