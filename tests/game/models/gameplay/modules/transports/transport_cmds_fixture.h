/*
 * Puts a player into a chosen scene and lets transport commands run against fakes. A test calls
 * Inside before it uses data, user or playerObject, which are null until then. Inside finishes the
 * player record first, then builds the user over that same record and gives it to the model. Horse
 * and playerObject therefore reach the very objects that the commands change, while FuelOf reads
 * through the user's inventory wrappers.
 */
#pragma once

// The transport commands' fixture: the transports' bed, its static data and the player inside a
// scene with its object and horse 1 there.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/models/events/event_queue_interfaces.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/transports/transports_bed.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_network_cmd_factory.h"
#include "support/served_static_data.h"
#include "support/user_cmd_fixture.h"

namespace game::test {

class TransportCmdsTest : public UserCmdFixture {
 protected:
  TransportCmdsTest() { staticData->Set(test::ReadStaticData(test::kTransportsStatic)); }
  // The destructor body runs before members are destroyed, so the user is disposed while the slots
  // and module services still exist.
  ~TransportCmdsTest() override {
    if (user) user->Dispose();
  }

  // The player of the transports' bed inside the scene, with its object there and horse 1
  // standing there; sneaking.
  void Inside(int32_t sceneId) {
    // The record is parsed anew on every call, so nothing carries over from an earlier one. A test
    // that calls Inside again disposes of the old user first, because the pointer is simply
    // replaced below.
    data =
        std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(test::TransportsPlayer()));
    // The record starts with the player out on the map. That state is cleared so that the player
    // is in one place only.
    data->MapData->OutSceneState = nullptr;
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), sceneId, test::kTransportsNow);
    // Only horse 1 moves. Horse 2 stays at the sector, which gives tests a transport that is
    // somewhere else.
    data->TransportData->Transports->at(0)->AtSceneState->SceneId = sceneId;
    // Sneaking starts on so that a test can tell a command that ends it from one that leaves it
    // alone.
    data->HeroData->IsSneaking = true;
    auto player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
        R"({"i":40,"t":1,"p":{"p":{"x":1,"y":1}},"x":{"i":7}})");
    // The sector's scene is the default and a PvE scene replaces it when the id matches. Id 1
    // therefore gives the sector, 11 the location without a group, and an id that matches nothing
    // also ends up at the sector.
    std::shared_ptr<Scene> scene = data->SceneData->SectorScene;
    for (const auto& pve : *data->SceneData->PveScenes) {
      if (pve->Id == sceneId) scene = pve;
    }
    if (!scene->SceneObjects) scene->SceneObjects.emplace();
    // The key has to equal the object's own id, 40 in the JSON above. The sector already holds
    // objects 5 and 6, so 40 replaces neither.
    scene->SceneObjects->Set(40, player);
    playerObject = player;
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }

  // The index counts from 0 while FuelOf takes a storage id: Horse(0) is transport 1, whose fuel
  // is in storage 1.
  Transport& Horse(size_t index) { return *data->TransportData->Transports->at(index); }
  int32_t FuelOf(int32_t storageId) {
    return user->Transports()->Inventory()->Storage(storageId)->Items().CountOf(
        static_cast<InventoryItemTypeId>(50));
  }

  // This queue and staticData are declared ahead of the slots because members are initialised in
  // declaration order and the slots take their values from them.
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<StaticDataService> staticData = std::make_shared<StaticDataService>();

 private:
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot{modelEvents};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<IStaticDataService> _staticSlot{staticData};
  test::PlayerModuleServices _moduleServices;

 protected:
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<test::ModulesUser> user;
  std::shared_ptr<SceneObject> playerObject;
};

}  // namespace game::test
