/*
 * Registers the window of the recycler's form, which its template refers to by type name.
 */
#include "game/views/modules/recycle/recycle_components.h"

#include "game/views/modules/recycle/recycle_workbench_form.h"

namespace game {

void RegisterRecycleComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<RecycleWorkbenchForm>();
}

}  // namespace game
