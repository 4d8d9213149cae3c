/*
 * Registers the help-desk form's window; the support popup is registered with the popups.
 */
#include "game/views/modules/support/support_components.h"

#include "game/views/modules/support/support_form.h"

namespace game {

void RegisterSupportComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<SupportForm>();
}

}  // namespace game
