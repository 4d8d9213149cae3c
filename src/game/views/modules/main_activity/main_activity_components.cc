/*
 * Lists the main activity form's window with the registry, which its template relies on by type
 * name.
 */
#include "game/views/modules/main_activity/main_activity_components.h"

#include "game/views/modules/main_activity/main_activity_form.h"

namespace game {

void RegisterMainActivityComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<MainActivityForm>();
}

}  // namespace game
