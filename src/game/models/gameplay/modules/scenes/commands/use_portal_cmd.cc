/*
 * Takes the player through a portal into another scene of a scenes group. Validate resolves the
 * group type and the portal's transition without changing the model; the switch itself waits for
 * Edit, because the reply may bring a new scene, the player's object and quests. Edit resolves the
 * route again, checks the ids, clears up the old scene, links the new one into the group, and then
 * moves the player, map state and transports. A current scene with no group yet is treated as the
 * entrance of a new one.
 */
#include "game/models/gameplay/modules/scenes/commands/use_portal_cmd.h"

#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UsePortalIn, ::game::UsePortalOut);

namespace game {
namespace {

logging::ILog& UsePortalCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UsePortalCmd");
  return log;
}

// The first group type, in list order, with an entrance of the scene type; code 0 without one.
const ScenesGroupType& GroupTypeWithEntranceOf(const StaticUserSceneData& section,
                                               SceneTypeId sceneTypeId) {
  // A missing list and null entries are skipped. The reference returned points into the static
  // data, so callers hold on to their statics while they use it.
  if (section.Groups) {
    for (const auto& type : *section.Groups) {
      if (type && type->HasEntranceOf(sceneTypeId)) return *type;
    }
  }
  throw core::LogicException("Group with entrance of type '{0}' was not found.", sceneTypeId);
}

// The owner of the scene the player stands in, as the map names it.
EntityId PortalSceneOwner(const ISpUserWrapperReadonly& user) {
  const SpMapWrapperReadonly* map = user.Map();
  // A map with no in-scene state fails in the same way as no map at all, since neither names an
  // owner.
  if (!map || !map->InSceneState()) throw core::LogicException("Current scene was not found.");
  return map->InSceneState()->SceneOwner;
}

// Decision of the counters: an id that would pass the 32-bit range, or one in use, fails before
// anything changes.
void EnsurePortalObjectIdFree(const Scene& destination) {
  // If the next id is 57, an object 57 already in the scene fails. 2147483647 fails even when it
  // is free, because the counter could not step past it.
  if (destination.NextObjectId == std::numeric_limits<int32_t>::max() ||
      destination.Object(destination.NextObjectId)) {
    throw core::LogicException("Object id {0} is already used in scene {1}.",
                               destination.NextObjectId, destination.Id);
  }
}

}  // namespace

UsePortalCmd::UsePortalCmd(int32_t objectId, std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.ObjectId = objectId;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Scene.UsePortal");
}

void UsePortalCmd::LogTryPortalUse(SceneTypeId sceneTypeId) {
  UsePortalCmdLog().InfoFormat("Trying to use portal to open [ {0} ] scene.", sceneTypeId);
}

void UsePortalCmd::LogPortalUse(const ISceneWrapperReadonly& scene) {
  UsePortalCmdLog().InfoFormat(
      "Using portal to open scene: [ TypeId: {0} | FileId: {1} | MapId: {2} ].", scene.TypeId(),
      scene.FileId(), scene.MapId());
}

UsePortalCmd::InputTuple UsePortalCmd::Start(IGameplayModel& /*model*/) {
  // The time at which both place checks in Validate judge the player's move.
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void UsePortalCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const StaticUserSceneData& section = SceneSectionOf(*statics);
  const SpScenesWrapper& scenes = ScenesOf(model);
  const SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto portal = scene.RequiredObject(input.ObjectId);
  const auto player = scene.RequiredPlayer();
  EnsureObjectType(*portal, &SceneObjectType::IsPortal, *statics);
  player->StateInfo->EnsureIsNothingWithoutNext();
  scene.ValidateNextPlayerPlace(input.PlayerPlace.get(), _now);
  scene.ValidateDistanceToPlayer(input.PlayerPlace.get(), *portal);

  const auto group = scenes.GroupOf(PortalSceneOwner(model.User()), &scene);
  // Without a group, the type is chosen by the current scene's type; if two group types have such
  // an entrance, the earlier in the list wins.
  const ScenesGroupType& groupType =
      group ? group->Type(*statics) : GroupTypeWithEntranceOf(section, scene.TypeId());
  const auto node = groupType.Node(scene.TypeId());
  if (!node) {
    throw core::LogicException("Node for scene type '{0}' was not found in group '{1}'.",
                               scene.TypeId(), groupType.Id);
  }
  // The way out is picked by the portal's object type, not its id, so two portals of one type in
  // this scene resolve to the same node. The target is needed here just for the log.
  const ScenesGroupNode& target = groupType.Node(node->Transition(portal->TypeId).NodeId);
  LogTryPortalUse(target.SceneId);
}

void UsePortalCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    const auto statics = SceneCmdStatics(*Static);
    const StaticUserSceneData& section = SceneSectionOf(*statics);
    SpUserWrapper& user = model.User();
    SpScenesWrapper& scenes = ScenesOf(model);

    // Everything that can fail, before the first change.
    SpSceneWrapper& scene = scenes.CurrentRequired();
    // Read before the map state is replaced below; the new group, the map and the transports all
    // use this value.
    const EntityId owner = PortalSceneOwner(user);
    const auto portal = scene.RequiredObject(input.ObjectId);
    const auto player = scene.RequiredPlayer();
    std::shared_ptr<ScenesGroup> group = scenes.GroupOf(owner, &scene);
    const ScenesGroupType& groupType =
        group ? group->Type(*statics) : GroupTypeWithEntranceOf(section, scene.TypeId());
    // Set only when there is no group. The entrance then supplies the transition, and later ties
    // the current scene to the group made for it.
    const auto entrance = group ? nullptr : groupType.EntranceOf(scene.TypeId());
    const ScenesGroupTransition& transition =
        group ? group->Transition(*scene.Data(), portal->TypeId, *statics)
              : entrance->Transition(portal->TypeId);
    const ScenesGroupNode& target = groupType.Node(transition.NodeId);
    if (output.Scene) {
      // Both counters are later set to the id plus one, which would overflow at 2147483647.
      if (output.Scene->Id == std::numeric_limits<int32_t>::max() ||
          (output.Scene->Inventory &&
           output.Scene->Inventory->Id == std::numeric_limits<int32_t>::max())) {
        throw core::LogicException("Scene {0} leaves no id after it.", output.Scene->Id);
      }
      // A scene in the reply must be new to this player; an id already held is refused.
      if (scenes.One(EntityId::User(scenes.UserId()), output.Scene->Id)) {
        throw core::LogicException("Scene id {0} is already used.", output.Scene->Id);
      }
      if (output.Player) EnsurePortalObjectIdFree(*output.Scene);
    } else {
      // With neither a new scene nor a group there is nowhere to go: a group made now would hold
      // just the scene being left.
      if (!group) {
        throw core::LogicException("Scene of node '{0}' was not found in group '{1}'.",
                                   ToString(target.Id), ToString(groupType.Id));
      }
      // Without a scene in the reply, the transition leads to one the group already holds, so that
      // scene's object counter is the one to check.
      SpSceneWrapper& existing = group->Destination(model, transition);
      if (output.Player) EnsurePortalObjectIdFree(*existing.Data());
    }
    SpInventoriesWrapper* inventories = user.Inventories();
    SpUserHeroWrapper* hero = user.Hero();
    SpMapWrapper* map = user.Map();
    if (!inventories || !hero || !map) {
      throw base::InvalidOperationException(
          "A portal needs the player's inventories, hero and map.");
    }

    // The old scene.
    scene.RemoveObject(player);
    scene.ClearEmptyCorpses();
    scene.ResetMobs();
    // The old scene's effects come off before the destination's are applied below.
    if (scene.Type() && scene.Type()->Effects) scene.Type()->Effects->Remove(model);

    // The new group takes the current scene as its entrance first, so that the destination can
    // then be added to the same group.
    if (!group) {
      group = groupType.New(model, owner);
      group->Add(*entrance, scene);
    }
    if (output.Scene) {
      // The counters move past the ids the server used: a scene with id 41 makes the next one 42.
      if (output.Scene->Inventory) inventories->SetNextInventoryId(output.Scene->Inventory->Id + 1);
      scenes.SetNextSceneId(output.Scene->Id + 1);
      scenes.AddPveScene(output.Scene);
      group->Add(target.Id, *output.Scene, *statics);
    }
    // Looked up after the new scene has joined the group, so the same call serves both a new and
    // an existing destination.
    SpSceneWrapper& destination = group->Destination(model, transition);
    if (output.Player) destination.AddObject(output.Player);
    if (destination.Type() && destination.Type()->Effects) {
      destination.Type()->Effects->Apply(model);
    }

    hero->SetIsSneaking(false);
    hero->ClearWatching();
    // From here the map names the destination as the player's scene, with the time given by the
    // server.
    map->Set(std::make_shared<UserMapStateInScene>(owner, destination.Id(), output.Time));
    if (SpTransportsWrapper* transports = user.Transports()) {
      // Transports standing in the old scene come along. The scene variable still means the scene
      // being left, so its id finds them.
      for (const auto& transport : transports->At(owner, scene.Id())) {
        auto at = std::make_shared<TransportAtSceneState>();
        // The owner stays the same; the scene id is what changes.
        at->SceneOwner = owner;
        at->SceneId = destination.Id();
        transport->Set(std::move(at));
      }
      transports->Dismount();
    }
    if (output.Quests) {
      SpAdventureQuestsWrapper* quests = user.AdventureQuests();
      if (!quests) throw base::InvalidOperationException("The player has no adventure quests.");
      for (const auto& quest : *output.Quests) quests->Add(quest);
      quests->OnChanged.Enqueue();
    }

    // The targets were chosen in the scene being left, so they are dropped, and OnTargetsChanged
    // below reports it.
    scenes.ClearTargets();
    if (SpSceneWrapper* sector = scenes.Sector()) sector->SetBuildMode(std::nullopt);
    if (WizardWrapper* wizard = user.Wizard()) wizard->ResetSceneExposures();
    scenes.OnChanged.Enqueue();
    scenes.OnTargetsChanged.Enqueue();
    // Written last, so a try line from Validate with no such line after it marks a switch that was
    // not carried through.
    LogPortalUse(destination);
  });
}

}  // namespace game
