// The player's transports: the choice of a transport for a trip, where mounting is possible,
// whether the hero reaches a transport, stables and their upgrades, the id counter, mounting,
// relocation and the deactivation order.

#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/events/n_event_transport_deactivated.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/error_text.h"
#include "transports_bed.h"

namespace game {
namespace {

// Horse takes a place in the list and not an id: Horse(0) is transport 1 and Horse(1) is transport
// 2. The calls that take a plain number, such as Mount, One and Required, use the id.
class SpTransportsWrapperTest : public ::testing::Test, protected test::TransportsBed {
 protected:
  SpScenesWrapper& Scenes() { return *user->Scenes(); }
  SpSceneWrapper& Scene(int32_t id) { return Scenes().Required(EntityId::User(7), id); }
  // The hero stands on the map at the scene.
  void StandAt(int32_t sceneId) {
    // This state puts the hero on the map beside the scene. UserMapStateInScene, used further
    // down, puts him inside it, and Pick refuses that state.
    user->Map()->Set(std::make_shared<UserMapStateOutScene>(EntityId::User(7), sceneId));
  }
};

TEST_F(SpTransportsWrapperTest, PickSkipsInactiveHorsesInTheSectorAndStablesBeingUpgraded) {
  const Vec2IntRef home(100, 100);
  const Vec2IntRef forest(104, 103);
  // Horse 1 is inactive and horse 2's stable is being upgraded: the hero walks.
  EXPECT_EQ(Transports().Pick(home, forest), nullptr);
  // Once the upgrade has finished by the model clock, the active horse goes.
  (*data->SceneData->SectorScene->SceneObjects)[6]->SaleableInfo->UpgradeInfo->Finish =
      test::kTransportsNow;
  EXPECT_EQ(Transports().Pick(home, forest).get(), &Horse(1));

  // Outside the sector an inactive horse is taken too, the first in the list.
  for (size_t i : {0u, 1u}) Horse(i).AtSceneState->SceneId = 11;
  StandAt(11);
  EXPECT_EQ(Transports().Pick(Vec2IntRef(110, 100), home).get(), &Horse(0));

  // A trip beyond every rule is made on foot or not at all: no transport is picked.
  EXPECT_EQ(Transports().Pick(Vec2IntRef(110, 100), Vec2IntRef(300, 100)), nullptr);

  // Inside a scene Pick throws instead of returning null, so a caller can tell a wrong map state
  // from a trip on which no transport goes.
  user->Map()->Set(
      std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kTransportsNow));
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Transports().Pick(home, forest); }),
            "Invalid map state: must be 'UserMapStateOutScene'.");
}

TEST_F(SpTransportsWrapperTest, MountingIsNeverInTheSectorAndInAGroupOnlyAtItsEntrance) {
  EXPECT_FALSE(Transports().CanMountOn(Scene(1)));
  EXPECT_TRUE(Transports().CanMountOn(Scene(11)));
  // Scenes 9 and 10 show the group rule: mounting is possible at the entrance, 9, and refused
  // further in, at 10.
  EXPECT_TRUE(Transports().CanMountOn(Scene(9)));
  EXPECT_FALSE(Transports().CanMountOn(Scene(10)));
}

TEST_F(SpTransportsWrapperTest, TheHeroReachesATransportWhereItStandsOrWhenItTravelsAlong) {
  EXPECT_TRUE(Transports().CanReach(Horse(0)));  // both at the sector, the hero on the map
  user->Map()->Set(
      std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kTransportsNow));
  EXPECT_TRUE(Transports().CanReach(Horse(0)));
  // The hero has moved to scene 11 while the horse is still at 1, so neither standing together nor
  // travelling together holds.
  StandAt(11);
  EXPECT_FALSE(Transports().CanReach(Horse(0)));

  (void)Horse(0).Move(EntityId::User(7), 11);
  auto journey = std::make_shared<UserMapStateMoving>();
  // The horse is on its way to the same scene as the hero, but the journey names transport 2.
  // Moving at the same time is not enough.
  journey->From(EntityId::User(7), 1).To(EntityId::User(7), 11).Transport(2);
  user->Map()->Set(journey);
  EXPECT_FALSE(Transports().CanReach(Horse(0)));
  // The map holds this same journey object, so changing it after Set is enough and no second Set
  // is needed.
  journey->Transport(1);
  EXPECT_TRUE(Transports().CanReach(Horse(0)));
}

TEST_F(SpTransportsWrapperTest, StablesLinkTheirTransportsAndReportTheirUpgrades) {
  // The stable is looked up from the transport here, and the last check goes back from the stable
  // to the same horse, so both directions of the link are covered.
  const auto stable = Transports().Stable(Scene(1), Horse(1));
  ASSERT_TRUE(stable);
  EXPECT_EQ(stable->Id, 6);
  EXPECT_TRUE(Transports().IsBeingUpgraded(Scene(1), Horse(1)));
  EXPECT_FALSE(Transports().IsBeingUpgraded(Scene(1), Horse(0)));
  EXPECT_FALSE(Transports().IsBeingUpgraded(nullptr));
  // A scene without a stable for the transport gives null and no exception.
  EXPECT_EQ(Transports().Stable(Scene(11), Horse(0)), nullptr);
  EXPECT_EQ(Transports().One(stable.get()).get(), &Horse(1));
}

TEST_F(SpTransportsWrapperTest, LookupsAndTheirFailures) {
  EXPECT_EQ(Transports().Of(TransportTypeId::Horse).size(), 2u);
  // A type of which the player has no transport gives an empty list, whereas Required fails for an
  // unknown id.
  EXPECT_TRUE(Transports().Of(static_cast<TransportTypeId>(2)).empty());
  EXPECT_TRUE(Transports().Exists(2));
  EXPECT_FALSE(Transports().Exists(3));
  EXPECT_EQ(&Transports().Required(1), &Horse(0));
  struct Case {
    const char* name;
    std::function<void()> call;
    int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown id", [&] { Transports().Required(5); }, 0,
       "Transport with id '5' was not found."},
      {"not mounted", [&] { Transports().EnsureIsMounted(); }, 0,
       "Invalid transport state: must be mounted."},
      {"elsewhere", [&] { Horse(0).EnsureIsLocatedAt(EntityId::User(7), 11); }, 3,
       "Invalid transport state: must be located at (7:User, 11)."},
      {"arriving while staying", [&] { Horse(0).Arrive(); }, 3,
       "Invalid transport state: must be moving."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because both the code and the exact message are compared. The failed lookup
    // and the missing mount carry code 0, the two wrong locations code 3.
    try {
      c.call();
      ADD_FAILURE() << "no failure";
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_NO_THROW(Horse(0).EnsureIsLocatedAt(EntityId::User(7), 1));
}

// Readers reach the transports and their container through the player's read face.
TEST_F(SpTransportsWrapperTest, TheReadFaceGivesTheTransportsAndTheirStorages) {
  const ISpUserWrapperReadonly& reader = *user;
  const ISpTransportsWrapperReadonly* view = reader.Transports();
  // Compares addresses: the read face gives the very object the player uses, not a copy that could
  // fall out of step.
  ASSERT_EQ(view, &Transports());
  EXPECT_EQ(view->At(EntityId::User(7), 1).size(), Transports().At(EntityId::User(7), 1).size());
  EXPECT_EQ(view->One(2), Transports().One(2));
  EXPECT_EQ(view->One(std::optional<int32_t>()), nullptr);
  EXPECT_EQ(&view->Required(1), &Horse(0));
  EXPECT_DOUBLE_EQ(view->TotalEnergy(), Transports().TotalEnergy());
  ASSERT_EQ(view->Inventory(), Transports().Inventory());
  const auto storage = view->Inventory()->Storage(&Horse(0));
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Id(), Horse(0).StorageId);
  // The cast chooses the overload that takes a transport, as Storage is also called with an id.
  EXPECT_EQ(view->Inventory()->Storage(static_cast<const Transport*>(nullptr)), nullptr);
  EXPECT_EQ(reader.Inventory(), user->Inventory());
}

TEST_F(SpTransportsWrapperTest, AddTakesTheCounterAndRefusesAnIdTheListHolds) {
  const auto type = staticData->Data()->Transport->Type(TransportTypeId::Horse);
  auto horse = type->AsObject();
  ASSERT_TRUE(horse->EnergyInfo);
  EXPECT_EQ(horse->EnergyInfo->Energy, 40);
  ASSERT_TRUE(horse->ActivityInfo);
  EXPECT_EQ(horse->ActivityInfo->UntilTime, base::DateTime());
  // The counter stands at 3, so the new horse gets id 3 and the counter moves on to 4.
  Transports().Add(horse);
  EXPECT_EQ(horse->Id, 3);
  EXPECT_EQ(data->TransportData->NextTransportId, 4);
  EXPECT_EQ(Transports().All().back(), horse);

  // Id 2 is already in the list, so the next Add would create a duplicate and must throw.
  data->TransportData->NextTransportId = 2;  // behind the list
  // Comparing the whole part as JSON shows that a refused Add leaves both the counter and the list
  // as they were.
  const std::string before = json::ToJsonStr(*data->TransportData);
  EXPECT_THROW(Transports().Add(type->AsObject()), base::InvalidOperationException);
  EXPECT_EQ(json::ToJsonStr(*data->TransportData), before);
}

TEST_F(SpTransportsWrapperTest, RemoveTakesTheStorageOutOfTheContainerThenTheTransport) {
  auto* inventory = Transports().Inventory();
  ASSERT_NE(inventory->Storage(1), nullptr);
  Transports().Remove(Horse(0));
  // Checked in the wrapper's lookup and again in the stored data below, since removing the storage
  // from one of them alone would leave the two apart.
  EXPECT_EQ(inventory->Storage(1), nullptr);
  EXPECT_FALSE(data->TransportData->Inventory->Storages.ContainsKey(1));
  ASSERT_EQ(Transports().All().size(), 1u);
  EXPECT_EQ(Transports().All()[0]->Id, 2);
}

TEST_F(SpTransportsWrapperTest, MountingIsUndoneAndLeavingMovesTheTransportsStandingThere) {
  // Mount takes the id, so 2 is Horse(1). The result holds what is needed to take the step back.
  auto mounted = Transports().Mount(2);
  EXPECT_EQ(Transports().MountedTransport().get(), &Horse(1));
  mounted->Undo(model);
  EXPECT_FALSE(Transports().IsMounted());

  // Both horses stand at scene 1 and go together to 11. A single Undo has to bring both back.
  auto moved = Transports().MoveOut(Scene(1), EntityId::User(7), 11);
  EXPECT_TRUE(Horse(0).IsLocatedAt(EntityId::User(7), 11));
  EXPECT_TRUE(Horse(1).IsLocatedAt(EntityId::User(7), 11));
  moved->Undo(model);
  EXPECT_TRUE(Horse(0).IsLocatedAt(EntityId::User(7), 1));
  EXPECT_TRUE(Horse(1).IsLocatedAt(EntityId::User(7), 1));
}

TEST_F(SpTransportsWrapperTest, ChargesEndingAtOneTimeDeactivateTheLaterInTheListFirst) {
  // Gives the first horse the same end time as the second, so that the time alone cannot decide
  // the order.
  Horse(0).ActivityInfo.emplace();
  Horse(0).ActivityInfo->UntilTime = Horse(1).ActivityInfo->UntilTime;
  const base::DateTime until = Horse(1).ActivityInfo->UntilTime;
  UserTransportData& part = *data->TransportData;
  // One tick before the end there is nothing to report. The second event further down is asked for
  // at exactly the end time and is found, so the limit is inclusive.
  EXPECT_EQ(part.GetNextEvent(model, until - base::TimeSpan::FromTicks(1)), nullptr);

  // Asked an hour late, the event still carries the time at which the charge ended, not the time
  // of asking.
  auto first = part.GetNextEvent(model, until + base::TimeSpan::FromHours(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Time(), until);
  auto* deactivation = dynamic_cast<NEventTransportDeactivated*>(first.get());
  ASSERT_TRUE(deactivation);
  EXPECT_EQ(deactivation->Deactivated().get(), &Horse(1));
  // Finding the event does not switch the horse off; PostProcess does. Horse(1) is then out of the
  // way, and the next search finds Horse(0) at the same time.
  first->PostProcess(model, until);
  EXPECT_FALSE(Horse(1).IsActive());

  auto second = part.GetNextEvent(model, until);
  ASSERT_TRUE(second);
  second->PostProcess(model, until);
  EXPECT_FALSE(Horse(0).IsActive());
  EXPECT_EQ(part.GetNextEvent(model, until + base::TimeSpan::FromDays(1)), nullptr);
}

TEST_F(SpTransportsWrapperTest, TheTransportsPartReadsItsCounterAndHashesInItsOrder) {
  EXPECT_EQ(data->TransportData->NextTransportId, 3);
  const int32_t before = data->TransportData->CalcHash();
  data->TransportData->NextTransportId = 9;
  EXPECT_NE(data->TransportData->CalcHash(), before);
  UserTransportData incoming;
  // The incoming part sets just the counter, and the merge takes its 12 over the 9 held.
  incoming.NextTransportId = 12;
  data->TransportData->Update(*user, incoming);
  EXPECT_EQ(data->TransportData->NextTransportId, 12);
  const StaticTransportData& statics = *staticData->Data()->Transport;
  EXPECT_EQ(statics.MountSeconds, 1);
  EXPECT_EQ(statics.DismountSeconds, 1);
  const auto type = statics.Type(TransportTypeId::Horse);
  ASSERT_TRUE(type && type->ActivityInfo);
  EXPECT_EQ(type->StorageId, static_cast<StorageTypeId>(30));
  EXPECT_EQ(type->ActivityInfo->TimePerCharge, base::TimeSpan::FromHours(4));
  EXPECT_EQ(type->ActivityInfo->MaxTime, base::TimeSpan::FromHours(10));
}

}  // namespace
}  // namespace game
