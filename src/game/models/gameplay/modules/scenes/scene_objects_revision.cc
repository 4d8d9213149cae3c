/*
 * Holds the count, starting at 1; the atomic add keeps raises from several threads from being
 * lost.
 */
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"

#include <atomic>

namespace game {

namespace detail {
constinit std::atomic<uint64_t> gSceneObjectsRevision{1};
}  // namespace detail

void RaiseSceneObjectsRevision() noexcept {
  detail::gSceneObjectsRevision.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace game
