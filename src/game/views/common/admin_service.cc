/*
 * Pulls two window services as required ones, after the base class's own.
 */
#include "game/views/common/admin_service.h"

namespace game {

void AdminService::GetServices(core::Services& services) {
  ComponentService::GetServices(services);
  services.PullRequired(_popupService);
  services.PullRequired(_formService);
}

}  // namespace game
