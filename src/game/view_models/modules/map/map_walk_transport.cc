/*
 * Looks for the walk's transport in two passes over the same list: an active one wins wherever it
 * is, and a parked one counts only at the location the hero stands outside. The pointer handed
 * back is borrowed from a smart pointer, so the caller must not delete it.
 */
#include "game/view_models/modules/map/map_walk_transport.h"

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

const Transport* WalkingTransport(const ISpUserWrapperReadonly& user) {
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return nullptr;
  for (const auto& candidate : transports->All()) {
    if (candidate && candidate->IsActive()) return candidate.get();
  }
  const SpMapWrapperReadonly* map = user.Map();
  const auto* outScene = map ? map->OutSceneState().get() : nullptr;
  if (!outScene) return nullptr;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  // Transports parked in the home sector don't join by themselves; from there only an active one,
  // found above, goes along.
  if (sector && sector->Id() == outScene->SceneId) return nullptr;
  for (const auto& candidate : transports->All()) {
    if (candidate && candidate->IsLocatedAt(outScene->SceneOwner, outScene->SceneId)) {
      return candidate.get();
    }
  }
  return nullptr;
}

}  // namespace game
