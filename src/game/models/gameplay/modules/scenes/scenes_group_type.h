#pragma once

// The static rows of PvE scene groups: a group type is a small graph of nodes, one scene type
// each, joined by transitions through portal object types; the player enters a group at an
// entrance node.

#include <cstdint>
#include <memory>
#include <string>

#include "base/dictionary.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class IStaticDataService;
struct ScenesGroup;

enum class ScenesGroupTypeId : int32_t {
  CursedForestC3 = 200,
  StoneRidgeS2 = 301,
  StoneRidgeS3 = 302,
  NpcUserU2 = 401,
  NpcUserU3 = 402,
  DungeonD1 = 500,
  Adventure1Main = 600,
  Adventure2Main = 601,
  Adventure3Main = 602,
};

enum class ScenesGroupNodeId : int32_t {
  I = 0,
  II = 1,
  III = 2,
  IV = 3,
  V = 4,
  VI = 5,
  VII = 6,
  VIII = 7,
  IX = 8,
  X = 9,
};

// The values' names, or their numbers when they have none.
std::string ToString(ScenesGroupTypeId id);
std::string ToString(ScenesGroupNodeId id);

// Where one portal of a node leads.
struct ScenesGroupTransition final {
  ScenesGroupNodeId NodeId{};    // the node the portal leads to
  SceneObjectTypeId ObjectId{};  // the portal's object type

  JSON_RECORD(ScenesGroupTransition, JF(NodeId, "n"), JF(ObjectId, "o"));
};

struct ScenesGroupNode final {
  ScenesGroupNodeId Id{};   // within its group type
  SceneTypeId SceneId{};    // the node's scene type
  bool IsEntrance = false;  // the group is entered here
  // By the portal's object type.
  base::Dictionary<SceneObjectTypeId, std::shared_ptr<ScenesGroupTransition>> Transitions;

  // The transition of the portal type; LogicException "Transition with id '{0}' was not found
  // in node '{1}'." otherwise.
  const ScenesGroupTransition& Transition(SceneObjectTypeId portalTypeId) const;

  JSON_RECORD(ScenesGroupNode, JF(Id, "i"), JF(SceneId, "s"), JF(IsEntrance, "e"),
              JF(Transitions, "d"));
};

struct ScenesGroupType final {
  ScenesGroupTypeId Id{};
  base::Dictionary<ScenesGroupNodeId, std::shared_ptr<ScenesGroupNode>> Nodes;

  // The node of the id; LogicException "Node with id '{0}' was not found in '{1}'." otherwise.
  const ScenesGroupNode& Node(ScenesGroupNodeId nodeId) const;
  // The first node of the scene type, or null.
  std::shared_ptr<const ScenesGroupNode> Node(SceneTypeId sceneTypeId) const;
  // Whether a node is an entrance of the scene type, and the first such node (or null).
  bool HasEntranceOf(SceneTypeId sceneTypeId) const { return EntranceOf(sceneTypeId) != nullptr; }
  std::shared_ptr<const ScenesGroupNode> EntranceOf(SceneTypeId sceneTypeId) const;

  // A new group of this type: id 0, no scenes, no entrance, no active-until.
  std::shared_ptr<ScenesGroup> New() const;
  // New(), stored by the player's scenes under the owner with the next group id when the owner
  // is the signed-in player; the group is returned either way.
  std::shared_ptr<ScenesGroup> New(IGameplayModel& model, EntityId owner) const;

  JSON_RECORD_DECL(ScenesGroupType, JF(Id, "i"), JF(Nodes, "n"));
};

// The group type of an id through the scene section, or null; never warns.
std::shared_ptr<const ScenesGroupType> AsType(ScenesGroupTypeId id,
                                              const IStaticDataService& service);

}  // namespace game
