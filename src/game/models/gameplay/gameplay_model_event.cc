/*
 * Instantiates three event types once; each line pairs with an extern declaration in the header,
 * without which users may not link.
 */
#include "game/models/gameplay/gameplay_model_event.h"

#include <cstdint>
#include <memory>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"

template class core::Event<game::IGameplayModelReadonly>;
template class core::Event<game::IGameplayModelReadonly, int64_t>;
template class core::Event<game::IGameplayModelReadonly, std::shared_ptr<game::SceneObject>>;
