/*
 * Looks up scenes by id and scene objects by id or user, handing back pointers into the caller's
 * own records, with null for no match.
 */
#include "apps/local_server/scene_records.h"

#include "json/record_define.h"

namespace local_server {

ObjectState ObjectState::MakeNothing() {
  ObjectState state;
  // Nothing must be set explicitly: a default ObjectState has no part at all, which IsNothing does
  // not accept as nothing.
  state.Nothing = EmptyPart{};
  return state;
}

SceneObject* Scene::Find(int32_t id) {
  auto found = Objects.find(id);
  return found == Objects.end() ? nullptr : &found->second;
}

const SceneObject* Scene::Find(int32_t id) const {
  auto found = Objects.find(id);
  return found == Objects.end() ? nullptr : &found->second;
}

SceneObject* Scene::PlayerOf(int64_t userId) {
  for (auto& [id, object] : Objects) {
    if (object.Player && object.Player->UserId == userId) return &object;
  }
  return nullptr;
}

Scene* SceneData::FindScene(int32_t id) {
  if (Sector.Id == id) return &Sector;
  // The result points into the vector, so adding a scene to PveScenes can leave it dangling.
  for (Scene& scene : PveScenes) {
    if (scene.Id == id) return &scene;
  }
  if (Pvp && Pvp->Id == id) return &*Pvp;
  return nullptr;
}

const Scene* SceneData::FindScene(int32_t id) const {
  if (Sector.Id == id) return &Sector;
  for (const Scene& scene : PveScenes) {
    if (scene.Id == id) return &scene;
  }
  if (Pvp && Pvp->Id == id) return &*Pvp;
  return nullptr;
}

}  // namespace local_server

// The writes are compiled in scene_records_write.cc: one unit of both was among the slowest.
JSON_RECORD_DEFINE_READS(local_server::Scene);
JSON_RECORD_DEFINE_READS(local_server::SceneData);
