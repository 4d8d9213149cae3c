/*
 * Supplies the registry with the ratings form's window, for its template to name.
 */
#include "game/views/modules/ratings/ratings_components.h"

#include "game/views/modules/ratings/ratings_form.h"

namespace game {

void RegisterRatingsComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<RatingsForm>();
}

}  // namespace game
