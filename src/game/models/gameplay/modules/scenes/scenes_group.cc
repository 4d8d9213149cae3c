/*
 * Ties a group of scenes to the static graph it was made from. The Scenes map turns a node id into
 * a scene id: Node searches it backwards from a scene, Transition follows a portal out of that
 * node, and Destination goes forwards from the target node to the scene's wrapper. Both Add forms
 * fill the map and write the group's id into the scene, so the group needs its final id before
 * scenes are added.
 */
#include "game/models/gameplay/modules/scenes/scenes_group.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void ScenesGroup::Update(SpUserWrapper& /*user*/, ScenesGroup& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  EntranceId = other.EntranceId;
  ActiveUntil = other.ActiveUntil;
  // The map is moved, not copied, so other's Scenes must not be read after this call.
  Scenes = std::move(other.Scenes);
}

const ScenesGroupNode& ScenesGroup::Node(const Scene& scene, const StaticData& staticData) const {
  if (Scenes) {
    // With Scenes {0: 41, 1: 42}, scene 42 gives node id 1, which is node II of the type.
    for (const auto& [nodeId, sceneId] : *Scenes) {
      if (sceneId != scene.Id) continue;
      std::shared_ptr<const ScenesGroupType> type =
          staticData.UserScene ? staticData.UserScene->Group(TypeId) : nullptr;
      if (!type) throw core::LogicException("Group type '{0}' was not found.", ToString(TypeId));
      // The local shared_ptr ends with the call, so the returned reference is valid only while the
      // static data itself keeps the type alive.
      return type->Node(static_cast<ScenesGroupNodeId>(nodeId));
    }
  }
  throw core::LogicException("Node for scene with id '{0}' was not found in group '{1}'.", scene.Id,
                             ToString(TypeId));
}

const ScenesGroupType& ScenesGroup::Type(const StaticData& staticData) const {
  std::shared_ptr<const ScenesGroupType> type =
      staticData.UserScene ? staticData.UserScene->Group(TypeId) : nullptr;
  if (!type) throw core::LogicException("Group type '{0}' was not found.", ToString(TypeId));
  return *type;
}

const ScenesGroupTransition& ScenesGroup::Transition(const Scene& scene,
                                                     SceneObjectTypeId portalTypeId,
                                                     const StaticData& staticData) const {
  return Node(scene, staticData).Transition(portalTypeId);
}

SpSceneWrapper& ScenesGroup::Destination(IGameplayModel& model,
                                         const ScenesGroupTransition& transition) const {
  SpScenesWrapper* scenes = model.User().Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  int32_t sceneId = 0;
  // An absent map and a node without an entry fail alike. A transition to node III looks up key 2.
  if (!Scenes || !Scenes->TryGetValue(static_cast<int32_t>(transition.NodeId), sceneId)) {
    throw core::LogicException("Scene of node '{0}' was not found in group '{1}'.",
                               ToString(transition.NodeId), ToString(TypeId));
  }
  return scenes->Required(EntityId::User(scenes->UserId()), sceneId);
}

void ScenesGroup::Add(ScenesGroupNodeId nodeId, Scene& scene, const StaticData& staticData) {
  // Both lookups can throw and run before any write, so an unknown type or node leaves the group
  // and the scene unchanged.
  const ScenesGroupNode& node = Type(staticData).Node(nodeId);
  if (node.IsEntrance) {
    EntranceId = scene.Id;
    ActiveUntil = scene.ActiveUntil;
  }
  if (!Scenes) Scenes.emplace();
  Scenes->Set(static_cast<int32_t>(node.Id), scene.Id);
  scene.GroupId = Id;
}

void ScenesGroup::Add(const ScenesGroupNode& node, SpSceneWrapper& scene) {
  if (node.IsEntrance) {
    EntranceId = scene.Id();
    ActiveUntil = scene.ActiveUntil();
  }
  if (!Scenes) Scenes.emplace();
  Scenes->Set(static_cast<int32_t>(node.Id), scene.Id());
  scene.SetGroupId(Id);
}

int32_t ScenesGroup::CalcHash() const {
  // Covers the same five members as the JSON record and Update; a new member belongs in all three.
  return core::Hash::Of(Id).With(TypeId).With(EntranceId).With(ActiveUntil).With(Scenes);
}

}  // namespace game
