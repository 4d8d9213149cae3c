/*
 * Looks up rows in the static graph of a scene group and creates empty groups from it. Lookups by
 * node id or portal type throw when the row is missing, while lookups by scene type scan the nodes
 * and return null. A new group starts with its type's id only; the form that takes a model also
 * hands it to the player's scenes. AsType is the way in from an id and gives null when static data
 * is not there.
 */
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

// The header only declares this record's JSON members, so they are defined here, once.
JSON_RECORD_DEFINE(game::ScenesGroupType);

namespace game {
namespace {

// Parallel to kGroupTypeValues: the name and the value of a type share one index, so both arrays
// must grow together and in the same order. Value 401 is at index 3, which gives "NpcUserU2".
constexpr const char* kGroupTypeNames[] = {"CursedForestC3", "StoneRidgeS2",   "StoneRidgeS3",
                                           "NpcUserU2",      "NpcUserU3",      "DungeonD1",
                                           "Adventure1Main", "Adventure2Main", "Adventure3Main"};
constexpr int32_t kGroupTypeValues[] = {200, 301, 302, 401, 402, 500, 600, 601, 602};
constexpr const char* kNodeNames[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

}  // namespace

std::string ToString(ScenesGroupTypeId id) {
  const auto value = static_cast<int32_t>(id);
  for (size_t i = 0; i < std::size(kGroupTypeValues); ++i) {
    if (kGroupTypeValues[i] == value) return kGroupTypeNames[i];
  }
  return std::to_string(value);
}

std::string ToString(ScenesGroupNodeId id) {
  const auto value = static_cast<int32_t>(id);
  // The value is itself the index, which works because the node ids run from 0 without gaps. 9
  // gives "X"; 10 and -1 fail the range check and come out as plain numbers.
  if (value >= 0 && value < static_cast<int32_t>(std::size(kNodeNames))) {
    return kNodeNames[value];
  }
  return std::to_string(value);
}

const ScenesGroupTransition& ScenesGroupNode::Transition(SceneObjectTypeId portalTypeId) const {
  std::shared_ptr<ScenesGroupTransition> transition;
  if (!Transitions.TryGetValue(portalTypeId, transition) || !transition) {
    throw core::LogicException("Transition with id '{0}' was not found in node '{1}'.",
                               portalTypeId, Id);
  }
  return *transition;
}

const ScenesGroupNode& ScenesGroupType::Node(ScenesGroupNodeId nodeId) const {
  std::shared_ptr<ScenesGroupNode> node;
  // A null row counts as missing, so the dereference below always has a node.
  if (!Nodes.TryGetValue(nodeId, node) || !node) {
    throw core::LogicException("Node with id '{0}' was not found in '{1}'.", nodeId, Id);
  }
  return *node;
}

std::shared_ptr<const ScenesGroupNode> ScenesGroupType::Node(SceneTypeId sceneTypeId) const {
  // Several nodes may share a scene type; the dictionary's order decides which one is returned.
  for (const auto& [id, node] : Nodes) {
    if (node && node->SceneId == sceneTypeId) return node;
  }
  return nullptr;
}

std::shared_ptr<const ScenesGroupNode> ScenesGroupType::EntranceOf(SceneTypeId sceneTypeId) const {
  for (const auto& [id, node] : Nodes) {
    if (node && node->IsEntrance && node->SceneId == sceneTypeId) return node;
  }
  return nullptr;
}

std::shared_ptr<ScenesGroup> ScenesGroupType::New() const {
  auto group = std::make_shared<ScenesGroup>();
  group->TypeId = Id;
  // The map is present but empty, which differs from the absent map of a default ScenesGroup.
  group->Scenes.emplace();
  return group;
}

std::shared_ptr<ScenesGroup> ScenesGroupType::New(IGameplayModel& model, EntityId owner) const {
  auto group = New();
  SpScenesWrapper* scenes = model.User().Scenes();
  // Thrown before anything is stored; the group made above is just dropped.
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  scenes->Add(owner, group);
  return group;
}

std::shared_ptr<const ScenesGroupType> AsType(ScenesGroupTypeId id,
                                              const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  // The result shares ownership of the type, so it stays usable after the local data pointer is
  // gone.
  return data->UserScene->Group(id);
}

}  // namespace game
