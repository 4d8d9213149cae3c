// The player's taps that send server commands: the portal (the AI and the hero's controller held
// while it runs, one use at a time), the treasure's opening, the bed and the mount, with their
// requests caught at the network factory.

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_portal_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/actor/player_scene_item_view_model.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "logging/log.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_ai_service.h"
#include "support/recording_player_activity_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

// Wraps a command's own input and output types in those of the user command family, which is why
// tests reach the sent fields through input->Value.Value, with ServerMethod beside it.
template <class In, class Out>
using UserNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, In>,
                                               FamilyCmdOutput<UserCmdFamily, Out>>;

// ShowPlayer() adds an object type with this id to the static data, so a tap carrying it is taken
// as a portal.
constexpr auto kPortalType = static_cast<SceneObjectTypeId>(990010);

// Puts a signed-in hero and its view model in front of each test, and answers the commands they
// order with recorded fakes kept in one list per kind. A test taps, runs a frame, then inspects
// the lists and plays the server's part through Error() and Finished().
class PlayerSceneItemSendsTest : public test::SceneSwitchFixture {
 protected:
  PlayerSceneItemSendsTest() {
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // Each attempt gives null when the order is of another kind, so control falls through to the
      // next list until one takes it.
      if (auto made = test::RecordGameCmd(order, portals)) {
        // Started by the test, so that the use stays under way between its steps.
        portals.back()->startOnExecute = false;
        return made;
      }
      if (auto made = test::RecordGameCmd(order, treasures)) return made;
      if (auto made = test::RecordGameCmd(order, beds)) return made;
      if (auto made = test::RecordGameCmd(order, mounts)) return made;
      // An order no list takes fails the test, yet a command is still returned so that the caller
      // does not receive null.
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<UserNetwork<OpenTreasureIn, OpenTreasureOut>>(nullptr);
    };
  }
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    ShowPlayer();
  }
  void TearDown() override {
    // Every request still waiting for the server is refused, so nothing outlives the test.
    const auto refuse = [](auto& network) {
      network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      network.Finished();
    };
    const auto refuseStarted = [&](const auto& list) {
      // A request's input is set only once the command has passed the model's own checks, so a
      // null input means there is nothing to refuse. Portals are not in this loop: the tests that
      // start them also end them.
      for (const auto& network : list) {
        if (network->input) refuse(*network);
      }
    };
    refuseStarted(treasures);
    refuseStarted(beds);
    refuseStarted(mounts);
    // The view model goes before the base fixture takes down the services it was built on.
    player.reset();
    SceneSwitchFixture::TearDown();
  }

  // Signs the new player in (its records changed by `adjust`), with the statics changed by
  // `adjustStatics`, and shows the hero's view model.
  void ShowPlayer(const std::function<void(UserGameData&)>& adjust = {},
                  const std::function<void(StaticData&)>& adjustStatics = {}) {
    // Keeps the static data of the first call, and each later call copies from it. Without this, a
    // second call would add the portal type twice and build on the changes of the first.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    auto portal = std::make_shared<SceneObjectType>();
    portal->Id = kPortalType;
    // An otherwise empty portal record; its presence marks the type as a portal.
    portal->PortalInfo = std::make_shared<PortalTypeInfo>();
    data->UserScene->Objects->push_back(portal);
    if (adjustStatics) adjustStatics(*data);
    // The statics are replaced before the sign-in, so that the new world is built from the
    // adjusted data.
    statics->Set(data);
    SignInWorld(adjust);
    ConnectSegment();
    {
      // The block releases the read guard before the view model is made and takes a guard of its
      // own.
      const auto guard = Read();
      for (const auto& object : *guard.Model()->User().Scenes()->Sector()->Objects()) {
        if (object.second && object.second->IsPlayer()) hero = object.second;
      }
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the view model is then
    // not replaced.
    ASSERT_NE(hero, nullptr);
    player = std::make_shared<PlayerSceneItemViewModel>();
    {
      const auto guard = Read();
      // The view model is bound to the hero under a read guard and enabled only afterwards, so
      // that it starts with its object known.
      player->Set(guard, hero);
    }
    player->Enable();
    Frame();
  }
  // The cast picks the guard service of the read-only model, so a test that wants to change
  // something has to go through Edit().
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  // Gives the first match in the container's order, skipping empty entries, or null when there is
  // none. The shared pointer keeps the object alive after the guard has ended.
  std::shared_ptr<SceneObject> SectorObject(const std::function<bool(const SceneObject&)>& select) {
    const auto guard = Read();
    for (const auto& object : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (object.second && select(*object.second)) return object.second;
    }
    return nullptr;
  }
  // The place passed on is the one where the hero stands, not the object's.
  Interaction Tap(const SceneObject& object) const {
    return Interaction(object.Id, object.TypeId, *hero->Place);
  }
  // The text of the command error service's failure number `index`; "" when it has none such.
  std::string Refusal(size_t index = 0) const {
    const auto reports = errors->Reports();
    if (reports.size() <= index) return "";
    try {
      // An exception_ptr cannot be read directly, so it is thrown again and caught; something not
      // derived from std::exception gives "?".
      std::rethrow_exception(reports[index].exception);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "?";
  }
  // Counts the orders that reached the factory, including those the model's checks then refused.
  // The lists are not cleared by ShowPlayer(), so the count runs over the whole test.
  size_t Requests() const {
    return portals.size() + treasures.size() + beds.size() + mounts.size();
  }
  bool SwitchScreenOpen() const {
    // Searches the whole popup chain, so a switch screen lying beneath another popup is found too.
    for (const auto& request : popups->Chain()) {
      if (std::dynamic_pointer_cast<SwitchScenePopupNavigation>(request->Navigation())) {
        return true;
      }
    }
    return false;
  }

  // Both recording services below write into this one list, which lets a test check the order of
  // calls between the AI and the hero's controller.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  Slot<IAiService> aiSlot{std::make_shared<test::RecordingAiService>(calls)};
  Slot<IPlayerActivityService> activitySlot{
      std::make_shared<test::RecordingPlayerActivityService>(calls)};
  // Initialised while the fixture is being constructed, so IAutoRefresh must already be registered
  // by the base class.
  Slot<IUserLogicCmdQueue> queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};

  std::vector<std::shared_ptr<UserNetwork<UsePortalIn, UsePortalOut>>> portals;
  std::vector<std::shared_ptr<UserNetwork<OpenTreasureIn, OpenTreasureOut>>> treasures;
  std::vector<std::shared_ptr<UserNetwork<UseBedIn, UseBedOut>>> beds;
  std::vector<std::shared_ptr<UserNetwork<MountTransportIn, TransportStateOut>>> mounts;
  std::shared_ptr<SceneObject> hero;
  std::shared_ptr<PlayerSceneItemViewModel> player;

 private:
  std::shared_ptr<const StaticData> _served;
};

TEST_F(PlayerSceneItemSendsTest, APortalHoldsTheAiAndTheHeroWhileItRunsAndTakesOneUseAtATime) {
  // No object in the sector is meant to have this id; the type alone sends the tap to the portal
  // command.
  const Interaction tap(4321, kPortalType, *hero->Place);
  player->OnUse(tap);
  Frame();
  ASSERT_EQ(portals.size(), 1u);
  EXPECT_TRUE(calls->empty()) << "nothing held before the command starts";

  // The portal is not in the sector: the command starts and is refused by its own checks.
  std::exception_ptr refused;
  // Starting() pauses the AI, stops the hero and then throws from the checks. The exception is
  // kept rather than delivered at once, which leaves the use under way for the second tap.
  try {
    (void)portals[0]->Starting();
  } catch (...) {
    refused = std::current_exception();
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(*calls, (std::vector<std::string>{"Ai:Pause", "Player:Stop"}));
  player->OnUse(tap);
  Frame();
  EXPECT_EQ(portals.size(), 1u) << "a second use while the first runs";

  // Error() followed by Finished() ends the use, and the two resume calls are expected only now,
  // once each and in the same order as the holds.
  portals[0]->Error(refused);
  portals[0]->Finished();
  Frame();
  EXPECT_EQ(*calls,
            (std::vector<std::string>{"Ai:Pause", "Player:Stop", "Ai:Resume", "Player:Resume"}));
  EXPECT_FALSE(SwitchScreenOpen()) << "no switch screen after a failure";

  player->OnUse(tap);
  Frame();
  EXPECT_EQ(portals.size(), 2u) << "the portal takes a use again once the first has ended";
  // The second use is started and ended here as well, since TearDown() does not end portals and
  // the AI and the hero would otherwise stay held.
  try {
    (void)portals[1]->Starting();
  } catch (...) {
    portals[1]->Error(std::current_exception());
  }
  portals[1]->Finished();
  Frame();
}

TEST_F(PlayerSceneItemSendsTest, APortalEndedAfterItsViewModelWentStillResumesTheAiAndTheHero) {
  player->OnUse(Interaction(4321, kPortalType, *hero->Place));
  Frame();
  ASSERT_EQ(portals.size(), 1u);
  std::exception_ptr refused;
  try {
    (void)portals[0]->Starting();
  } catch (...) {
    refused = std::current_exception();
  }
  // The view model is released between the command's start and its end, so the resuming cannot
  // depend on the view model still being alive.
  player->Disable();
  player.reset();
  portals[0]->Error(refused);
  portals[0]->Finished();
  Frame();
  EXPECT_EQ(*calls,
            (std::vector<std::string>{"Ai:Pause", "Player:Stop", "Ai:Resume", "Player:Resume"}));
}

TEST_F(PlayerSceneItemSendsTest, AClosedTreasureWithoutKeysIsOpenedByTheServer) {
  // The treasure record may be absent, so it is tested before its flag is read.
  const auto treasure = SectorObject([](const SceneObject& o) {
    return o.IsTreasure() && o.TreasureInfo && !o.TreasureInfo->IsOpened;
  });
  ASSERT_NE(treasure, nullptr);
  player->OnUse(Tap(*treasure));
  Frame();
  ASSERT_EQ(treasures.size(), 1u);
  ASSERT_NE(treasures[0]->input, nullptr) << "the opening passes the model's checks";
  EXPECT_EQ(treasures[0]->input->ServerMethod, "Scene.OpenTreasure");
  EXPECT_EQ(treasures[0]->input->Value.Value.SceneObjectId, treasure->Id);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_TRUE(forms->Chain().empty()) << "no chest form while it opens";
}

TEST_F(PlayerSceneItemSendsTest, ATreasureThatNeedsKeysOpensTheChestFormInstead) {
  const auto closed = [](const SceneObject& o) {
    return o.IsTreasure() && o.TreasureInfo && !o.TreasureInfo->IsOpened;
  };
  // Only the type id is carried over: ShowPlayer() signs in anew, and an object found now would
  // belong to the old world.
  const auto typeId = SectorObject(closed)->TypeId;
  ShowPlayer({}, [typeId](StaticData& data) {
    for (auto& type : *data.UserScene->Objects) {
      if (type && type->Id == typeId && type->TreasureInfo) {
        // Fresh copies of the record and the type are changed and then swapped into the list
        // through the reference `type`, because the existing ones are held by shared pointers and
        // may be in use elsewhere.
        auto info = std::make_shared<TreasureTypeInfo>(*type->TreasureInfo);
        info->RequiredKeys = std::vector<RequiredKeyInfo>{RequiredKeyInfo{1, 1}};
        auto locked = std::make_shared<SceneObjectType>(*type);
        locked->TreasureInfo = info;
        type = locked;
      }
    }
  });
  // The treasure is looked up again, this time in the newly signed-in world.
  player->OnUse(Tap(*SectorObject(closed)));
  Frame();
  EXPECT_EQ(Requests(), 0u);
  ASSERT_EQ(forms->Chain().size(), 1u);
  EXPECT_EQ(forms->Chain()[0]->Name(), "ChestForm");
}

TEST_F(PlayerSceneItemSendsTest, AReadyBedIsUsedWhenNeverUsedOrItsCooldownHasRun) {
  const auto bed =
      SectorObject([](const SceneObject& o) { return o.TypeId == SceneObjectTypeId::Bed; });
  ASSERT_NE(bed, nullptr);
  const base::TimeSpan refresh = statics->Data()->UserScene->BedRefreshDuration;
  struct Case {
    const char* name;
    std::optional<base::TimeSpan> usedAgo;
  };
  // The second case stands right at the edge: the last use lies exactly one full cooldown back,
  // which must already count as ready.
  const Case cases[] = {
      {"never used", std::nullopt},
      {"used a cooldown ago", refresh},
  };
  // The hero stands beside the bed.
  const auto beside = SceneObjectPlace::Create(bed->Place->X(), bed->Place->Y() + 1);
  // The hero gets a clone, so that later changes to its place cannot reach `beside`, which the
  // taps below still use.
  Edit([&](CompositeModel&) { hero->Place = beside->Clone(); });
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit([&](CompositeModel& model) {
      model.User().Hero()->BattleParameters().Health -= 1;
      // The last use is counted back from the model's own time rather than the machine's clock, so
      // the difference is the cooldown itself.
      const base::DateTime now = model.User().Normalization()->Time();
      if (c.usedAgo) {
        model.User().Scenes()->SetBedLastUseTime(now - *c.usedAgo);
      }
    });
    player->OnUse(Interaction(bed->Id, bed->TypeId, *beside));
    Frame();
    ASSERT_EQ(beds.size(), ++sent);
    // Looks past failures left by earlier cases: in the second one `sent` is 2, so index 1 is read
    // and a report of the first server refusal at index 0 is ignored.
    EXPECT_EQ(Refusal(sent - 1), "") << "the model's checks pass";
    ASSERT_NE(beds.back()->input, nullptr);
    EXPECT_EQ(beds.back()->input->ServerMethod, "Scene.UseBed");
    EXPECT_EQ(beds.back()->input->Value.Value.BedId, bed->Id);
    // The server's refusal ends the use, so the next case starts from an idle hero.
    beds.back()->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    beds.back()->Finished();
    // Clearing the input marks the request as done, otherwise TearDown() would refuse it a second
    // time.
    beds.back()->input = nullptr;
    Frame();
    EXPECT_TRUE(notifications->Queued().empty()) << "no refusal toast";
  }
  EXPECT_EQ(Requests(), sent);
}

TEST_F(PlayerSceneItemSendsTest, TheIdleHeroAsksToMountTheTransportParkedInTheLocation) {
  // The new player's horse waits in the home sector.
  std::optional<int32_t> parked;
  {
    const auto guard = Read();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    // Asks for the transports this player owns in the home sector; an empty answer would leave
    // `parked` unset and stop the test before the tap.
    const auto here = user.Transports()->At(user.EntityId(), user.Scenes()->Sector()->Id());
    if (!here.empty() && here.front()) parked = here.front()->Id;
  }
  ASSERT_TRUE(parked.has_value());
  player->OnMount(*hero->Place);
  Frame();
  // The order is recorded although it is refused: the factory makes the command first, and the
  // checks run when it starts, leaving its input null.
  ASSERT_EQ(mounts.size(), 1u);
  // The home sector takes no horse: the model's own check refuses the request, which reaches the
  // command error service under the default policy.
  EXPECT_EQ(mounts[0]->input, nullptr);
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].policy, core::ErrorHandlePolicy::Default);
  EXPECT_NE(Refusal().find("Transport cannot be mounted on current scene"), std::string::npos)
      << Refusal();

  // Signs in again with no transports at all. The earlier order is still in `mounts`, so an
  // unchanged size of 1 means that the second tap ordered nothing.
  ShowPlayer([](UserGameData& data) { data.TransportData->Transports.reset(); });
  player->OnMount(*hero->Place);
  Frame();
  EXPECT_EQ(mounts.size(), 1u) << "no transport here: nothing, silently";
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Validation failed. Could ot mount!"));
}

}  // namespace
}  // namespace game
