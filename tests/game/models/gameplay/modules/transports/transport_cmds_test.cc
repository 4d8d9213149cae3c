// The transport commands: mounting and dismounting put the player's object into a timed state,
// charging turns fuel into activity; each applied at once and undone on a rejection.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/models/events/event_queue.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"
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

namespace game {
namespace {

class TransportCmdsTest : public test::UserCmdFixture {
 protected:
  TransportCmdsTest() { staticData->Set(test::ReadStaticData(test::kTransportsStatic)); }
  ~TransportCmdsTest() override {
    if (user) user->Dispose();
  }

  // The player of the transports' bed inside the scene, with its object there and horse 1
  // standing there; sneaking.
  void Inside(int32_t sceneId) {
    data =
        std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(test::TransportsPlayer()));
    data->MapData->OutSceneState = nullptr;
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), sceneId, test::kTransportsNow);
    data->TransportData->Transports->at(0)->AtSceneState->SceneId = sceneId;
    data->HeroData->IsSneaking = true;
    auto player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
        R"({"i":40,"t":1,"p":{"p":{"x":1,"y":1}},"x":{"i":7}})");
    std::shared_ptr<Scene> scene = data->SceneData->SectorScene;
    for (const auto& pve : *data->SceneData->PveScenes) {
      if (pve->Id == sceneId) scene = pve;
    }
    if (!scene->SceneObjects) scene->SceneObjects.emplace();
    scene->SceneObjects->Set(40, player);
    playerObject = player;
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }

  Transport& Horse(size_t index) { return *data->TransportData->Transports->at(index); }
  int32_t FuelOf(int32_t storageId) {
    return user->Transports()->Inventory()->Storage(storageId)->Items().CountOf(
        static_cast<InventoryItemTypeId>(50));
  }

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

TEST_F(TransportCmdsTest, MountingPutsThePlayerIntoTheMountStateAndStopsSneakingForGood) {
  Inside(11);
  auto& network = Capture<MountTransportIn, TransportStateOut>();
  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Mount");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"x":1})");
  const StateObjectInfo& state = *playerObject->StateInfo;
  ASSERT_TRUE(state.CurrentState->MountState);
  ASSERT_TRUE(state.NextState && state.NextState->State->NothingState);
  EXPECT_FALSE(user->Hero()->IsSneaking());
  EXPECT_FALSE(user->Transports()->IsMounted());  // only when the state ends

  Reject(*network);
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
  EXPECT_EQ(playerObject->StateInfo->NextState, nullptr);
  EXPECT_FALSE(user->Hero()->IsSneaking());
}

TEST_F(TransportCmdsTest, TheServersStateIsTakenAndAReplyWithoutItChangesNothing) {
  Inside(11);
  auto& network = Capture<MountTransportIn, TransportStateOut>();
  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  TransportStateOut out;
  out.StateInfo = std::make_shared<StateObjectInfo>();
  network->Ok(Answer(out));
  network->Finished();
  EXPECT_EQ(playerObject->StateInfo, out.StateInfo);

  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  network->Ok(Answer(TransportStateOut()));
  network->Finished();
  EXPECT_EQ(playerObject->StateInfo, out.StateInfo);  // the mount state undone
}

TEST_F(TransportCmdsTest, MountingIsRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    int32_t sceneId;
    int32_t transportId;
    void (*prepare)(UserGameData&);
    const char* failure;
  };
  const Case cases[] = {
      {"in the sector", 1, 1, nullptr,
       "0 Transport cannot be mounted on current scene: [ Transport: Horse, Scene: 700 ]."},
      {"inside a group but not at its entrance", 10, 1, nullptr,
       "0 Transport cannot be mounted on current scene: [ Transport: Horse, Scene: 800 ]."},
      {"an unknown transport", 11, 5, nullptr, "0 Transport with id '5' was not found."},
      {"a transport elsewhere", 11, 2, nullptr,
       "3 Invalid transport state: must be located at (7:User, 11)."},
      {"already mounted", 11, 1, [](UserGameData& d) { d.TransportData->MountedTransportId = 2; },
       "0 Invalid transport state: must be dismounted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (user) user->Dispose();
    Inside(c.sceneId);
    if (c.prepare) c.prepare(*data);
    auto& network = Capture<MountTransportIn, TransportStateOut>();
    std::make_shared<MountTransportCmd>(c.transportId, nullptr)->Execute();
    EXPECT_FALSE(network && network->input);
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
  }
}

TEST_F(TransportCmdsTest, DismountingNeedsTheMountAndLeavesSneakingAlone) {
  Inside(11);
  auto& network = Capture<DismountTransportIn, TransportStateOut>();
  std::make_shared<DismountTransportCmd>(nullptr)->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure(), "0 Invalid transport state: must be mounted.");

  data->TransportData->MountedTransportId = 1;
  std::make_shared<DismountTransportCmd>(nullptr)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Dismount");
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->DismountState);
  EXPECT_TRUE(user->Hero()->IsSneaking());
  Reject(*network);
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
}

TEST_F(TransportCmdsTest, ChargingAnInactiveHorseTakesWholeChargesUpToTheLongestActivity) {
  Inside(11);
  const int32_t before = user->CalcHash();
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Charge");
  // 4 h, 8 h, then 10 h capped: three of the five fuel.
  EXPECT_EQ(FuelOf(1), 2);
  ASSERT_TRUE(Horse(0).ActivityInfo);
  EXPECT_EQ(Horse(0).ActivityInfo->FromTime, test::kTransportsNow);
  EXPECT_EQ(Horse(0).ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));

  Reject(*network);
  EXPECT_EQ(FuelOf(1), 5);
  EXPECT_FALSE(Horse(0).ActivityInfo);
  EXPECT_EQ(user->CalcHash(), before);
}

TEST_F(TransportCmdsTest, AChargeReplyWithoutActivityTakesTheChargeBack) {
  Inside(11);
  const int32_t before = user->CalcHash();
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  ASSERT_TRUE(network && network->input);
  network->Ok(Answer(ChargeTransportOut()));
  network->Finished();
  EXPECT_EQ(FuelOf(1), 5);
  EXPECT_FALSE(Horse(0).ActivityInfo);
  EXPECT_EQ(user->CalcHash(), before);
}

TEST_F(TransportCmdsTest, AChargedHorseKeepsItsStartAndAFullOneTakesNoFuel) {
  Inside(11);
  auto& horse = Horse(0);
  horse.ActivityInfo.emplace();
  horse.ActivityInfo->FromTime = test::kTransportsNow - base::TimeSpan::FromHours(1);
  horse.ActivityInfo->UntilTime = test::kTransportsNow + base::TimeSpan::FromHours(2);
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(FuelOf(1), 3);  // 2 h and two charges of 4 h reach the 10 h
  EXPECT_EQ(horse.ActivityInfo->FromTime, test::kTransportsNow - base::TimeSpan::FromHours(1));
  EXPECT_EQ(horse.ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));
  ChargeTransportOut out;
  out.ActivityInfo = *horse.ActivityInfo;
  network->Ok(Answer(out));
  network->Finished();

  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(FuelOf(1), 3);
  EXPECT_EQ(horse.ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));
  Reject(*network);
}

TEST_F(TransportCmdsTest, AHorseWithoutFuelOrChargingRulesCannotBeCharged) {
  Inside(11);
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(2)->Execute();
  EXPECT_EQ(Failure(), "700 Transport with id 2 cannot be charged.");
  // A charge that adds no time would never end.
  auto statics = test::ReadStaticData(test::kTransportsStatic);
  statics->Transport->Types[0]->ActivityInfo->TimePerCharge = base::TimeSpan();
  staticData->Set(statics);
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(Failure(), "700 Transport with id 1 cannot be charged.");
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(FuelOf(1), 5);
}

}  // namespace
}  // namespace game
