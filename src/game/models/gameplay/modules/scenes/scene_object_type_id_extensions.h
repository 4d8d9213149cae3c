#pragma once

// Lookups of scene object type ids through the current static data's scene section.

#include <memory>
#include <optional>
#include <span>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {

class IStaticDataService;
struct SceneObjectType;

// The row of the id; null, after the section's warning, when it has none (and, without a
// warning, when there is no scene section).
std::shared_ptr<const SceneObjectType> AsType(SceneObjectTypeId id,
                                              const IStaticDataService& service);
// The same of a set id; InvalidOperationException when it is not set.
std::shared_ptr<const SceneObjectType> AsType(std::optional<SceneObjectTypeId> id,
                                              const IStaticDataService& service);
// Whether the ids are one, or `other` is a lower or a higher level of `id`.
bool HasSamePrototype(SceneObjectTypeId id, SceneObjectTypeId other,
                      const IStaticDataService& service);
// Whether one of the ids has the same prototype as `other`.
bool ContainsPrototype(std::span<const SceneObjectTypeId> ids, SceneObjectTypeId other,
                       const IStaticDataService& service);

}  // namespace game
