#pragma once

// A group of linked PvE scenes made from a static group type: which scene stands at each node of
// the type, and the entrance scene whose expiry is the group's.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/collections/cached_list.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class SpSceneWrapper;
class SpUserWrapper;
struct Scene;
struct StaticData;

struct ScenesGroup final : core::ICacheEntity<int32_t> {
  int32_t Id = 0;
  ScenesGroupTypeId TypeId{};
  int32_t EntranceId = 0;                     // the entrance scene's id
  std::optional<base::DateTime> ActiveUntil;  // the entrance scene's expiry
  // Node id of the group type to scene id.
  std::optional<base::Dictionary<int32_t, int32_t>> Scenes;

  int32_t Key() const override { return Id; }

  // The node of the group type that holds the scene: the first node id of Scenes, in its order,
  // whose scene id is the scene's. LogicException "Node for scene with id '{0}' was not found in
  // group '{1}'." when none is; the group type's own failures for a node or a type it lacks.
  const ScenesGroupNode& Node(const Scene& scene, const StaticData& staticData) const;

  // The group's type in the scene section; LogicException "Group type '{0}' was not found."
  // without a row.
  const ScenesGroupType& Type(const StaticData& staticData) const;
  // The transition through a portal of the type out of the scene's node (Node's failures, then
  // the node's "Transition with id '{0}' was not found in node '{1}'.").
  const ScenesGroupTransition& Transition(const Scene& scene, SceneObjectTypeId portalTypeId,
                                          const StaticData& staticData) const;
  // The signed-in player's scene that stands at the transition's target node; LogicException
  // when the group holds no scene there, or the player has no scene of that id.
  SpSceneWrapper& Destination(IGameplayModel& model, const ScenesGroupTransition& transition) const;
  // Enters the scene at the node: an entrance node makes it the group's entrance (its id and
  // ActiveUntil); then the node holds the scene and the scene names the group.
  void Add(ScenesGroupNodeId nodeId, Scene& scene, const StaticData& staticData);
  void Add(const ScenesGroupNode& node, SpSceneWrapper& scene);

  // Takes over every member; the scenes map by reference.
  void Update(SpUserWrapper& user, ScenesGroup& other);

  int32_t CalcHash() const;

  JSON_RECORD(ScenesGroup, JF(Id, "i"), JF(TypeId, "t"), JF(EntranceId, "e"), JF(ActiveUntil, "a"),
              JF(Scenes, "r"));
};

}  // namespace game
