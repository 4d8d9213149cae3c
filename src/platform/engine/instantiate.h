#pragma once

// Copies of object trees (templates) through the component registry.

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace platform::engine {

// A deep copy of `original` and its subtree: names, active flags, engine layers, tags, and each
// component made anew by its registered factory with only its listed fields copied; references
// into the copied tree point into the copy, others stay. The copy keeps the original's local
// place under `parent` (so a template at the origin lands at the parent's world position and
// rotation); without a parent it is a root in no scene, for the caller to place. An inactive
// original gives an inactive copy, and no hook runs before the copy is placed, with its fields
// set. A component type that is not registered, or has no factory, is
// InvalidOperationException, and nothing is placed.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace platform::engine
