#pragma once

// A process-wide count raised by every change of a scene's object list that the scene wrappers
// and the merges make: an object added, removed or put back under an id, a scene record merged
// or an object merged (its type may change), a scene wrapper made, given another record or
// dropped. Two equal readings mean that no wrapped scene's objects were listed, unlisted or
// retyped in between by those writers; a record written directly (a read, a test's own setup)
// raises nothing, so a reading is compared only within one normalization pass.

#include <atomic>
#include <cstdint>

namespace game {

namespace detail {
// Raised by RaiseSceneObjectsRevision only.
extern constinit std::atomic<uint64_t> gSceneObjectsRevision;
}  // namespace detail

// Inline: the crafting step reads it at every order.
inline uint64_t SceneObjectsRevision() noexcept {
  return detail::gSceneObjectsRevision.load(std::memory_order_acquire);
}
void RaiseSceneObjectsRevision() noexcept;

}  // namespace game
