/*
 * Adds the developers' tool windows, all declared in one header, to the registry passed in.
 */
#include "game/views/modules/admin/admin_components.h"

#include "game/views/modules/admin/admin_windows.h"

namespace game {

void RegisterAdminComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AdminForm>();
  registry.Register<AdminForceLoginForm>();
  registry.Register<AdminInventoryForm>();
  registry.Register<AdminScenesForm>();
  registry.Register<AdminAiLogsForm>();
  // Goes in under its class name, although the window is opened as "AdminAdvertisementPopup".
  registry.Register<AdTrackerPopup>();
  registry.Register<InventoryItemsPreviewForm>();
  registry.Register<SceneObjectsForm>();
}

}  // namespace game
