/*
 * Brings the settings form's window into the registry, so its template can refer to it.
 */
#include "game/views/modules/settings_form/settings_form_components.h"

#include "game/views/modules/settings_form/settings_form.h"

namespace game {

void RegisterSettingsFormComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<SettingsForm>();
}

}  // namespace game
