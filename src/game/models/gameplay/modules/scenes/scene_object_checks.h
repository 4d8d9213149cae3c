#pragma once

// The checks of a scene object's static type that commands and their rules make before they act.

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {

struct SceneObject;
struct SceneObjectType;
struct StaticData;

// The object's static row passes the predicate (code 2 "Invalid object type: '{0}'.") or is
// exactly the type (code 3); an object whose type has no row passes neither.
void EnsureObjectType(const SceneObject& sceneObject, bool (SceneObjectType::*predicate)() const,
                      const StaticData& staticData);
void EnsureObjectTypeIs(const SceneObject& sceneObject, SceneObjectTypeId typeId,
                        const StaticData& staticData);

}  // namespace game
