#pragma once

// The change events of the gameplay model's parts, core::Event<IGameplayModelReadonly>, the
// notes' event by id and the scene objects' event, made once in gameplay_model_event.cc instead
// of in every source that declares or raises one.

#include <cstdint>
#include <memory>

#include "core/models/events/event.h"

namespace game {
class IGameplayModelReadonly;
struct SceneObject;
}  // namespace game

extern template class core::Event<game::IGameplayModelReadonly>;
extern template class core::Event<game::IGameplayModelReadonly, int64_t>;
extern template class core::Event<game::IGameplayModelReadonly, std::shared_ptr<game::SceneObject>>;
