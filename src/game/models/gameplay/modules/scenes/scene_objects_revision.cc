#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"

#include <atomic>

namespace game {
namespace {

std::atomic<uint64_t> gSceneObjectsRevision{1};

}  // namespace

uint64_t SceneObjectsRevision() noexcept {
  return gSceneObjectsRevision.load(std::memory_order_acquire);
}

void RaiseSceneObjectsRevision() noexcept {
  gSceneObjectsRevision.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace game
