/*
 * Combines a scene template's two optional ids into one hash.
 */
#include "game/models/gameplay/modules/scenes/scene_template.h"

#include "core/models/guards/hash.h"

namespace game {

int32_t SceneTemplate::CalcHash() const { return core::Hash::Of(FileId).With(MapId); }

}  // namespace game
