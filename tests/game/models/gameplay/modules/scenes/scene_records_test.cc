// The records of the player's scenes: every key read and written back, the model hash worked by
// hand, merges that keep the held records, places' tolerant equality and the battle numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "hand_hash.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"

namespace game {
namespace {

using test::Entry;
using test::Fold;
using test::OfDouble;

// Every part of an object, of a scene and of the player's scene data, in wire order. The
// objects: the player, a mob in the middle of a hit, a mine, a treasure, a corpse, a building
// with every sub-part and an upgrade, a trader and a portal.
const std::string kPlace = R"({"p":{"x":3.5,"y":4},"a":90})";
const std::string kIdle = R"("si":{"i":{"n":{}}})";
const std::string kObjects =
    R"({"1":{"i":1,"t":1,"p":)" + kPlace + R"(,"g":{"v":0.5},)" + kIdle +
    R"(,"x":{"i":42}},)"
    R"("2":{"i":2,"t":3,"p":)" +
    kPlace +
    R"(,"g":{"v":0},"st":{"i":5},"si":{"i":{"h":{"t":1,"x":0.5,"d":3.5,"m":0,"c":1}},)"
    R"("n":{"i":{"x":{"d":3.5,"m":0,"c":1}},"t":1798455600000}},)"
    R"("m":{"b":{"hp":30,"id":0,"lp":1798455600000},"s":)" +
    kPlace +
    R"(,"l":{"i":{"101":2},"g":[{"i":102,"c":1,"o":[{"d":{"v":40}}]}],)"
    R"("m":[{"w":{"t":[{"d":0.55}]}},{"a":{"t":[{}]}}]}}},)"
    R"("3":{"i":3,"t":250001,)" +
    kIdle +
    R"(,"r":{"m":{"c":7,"t":{"201":3}}}},)"
    R"("4":{"i":4,"t":100001,)" +
    kIdle +
    R"(,"tr":{"b":1,"o":0}},)"
    R"("5":{"i":5,"t":25001,)" +
    kIdle +
    R"(,"c":{}},)"
    R"("6":{"i":6,"t":50001,"st":{"i":6},)" +
    kIdle +
    R"(,"sa":{"u":{"s":1798452000000,"f":1798455600000,"r":[301,302]}},)"
    R"("b":{"p":{"hp":80,"id":0,"lp":1798452000000},"f":{"l":2},"b":{"o":11,"r":12},)"
    R"("d":{"a":3},"c":{"n":"Tools"},"i":{},)"
    R"("n":{"r":40,"p":{"i":501,"t":8,"f":1798452000000,"u":1798455600000,"c":1},"i":[501]},)"
    R"("s":{"i":2},"w":{"s":4}}},)"
    R"("7":{"i":7,"t":50211,)" +
    kIdle +
    R"(,"d":{"s":1,"p":{"0":{"i":601,"c":2,"s":5,"e":1798455600000},"1":{"i":602,"c":1,"s":1}},)"
    R"("m":{"2":{"i":603,"c":4}}}},)"
    R"("8":{"i":8,"t":500001,)" +
    kIdle + R"(,"o":{}}})";
const std::string kSceneData =
    R"({"i":14,"s":3,"p":)" + kPlace +
    R"(,"so":{"i":7,"t":1,"tm":{"i":"Sector","m":"A"},"sx":40,"sy":30,"sc":2,"n":9,"so":)" +
    kObjects +
    R"(,"ic":{"i":31,"n":2,"g":{}}},)"
    R"("ws":{"i":8,"t":2,"sx":0,"sy":0,"sc":0,"n":1},)"
    R"("pv":{"i":9,"t":3,"sx":20,"sy":20,"sc":1,"n":1},)"
    R"("sp":[{"i":11,"t":4,"sx":10,"sy":12,"sc":0,"n":1,"u":1798455600000,"h":3},)"
    R"({"i":12,"t":5,"sx":10,"sy":12,"sc":0,"n":1,"h":3}],)"
    R"("sc":[{"i":3,"t":200,"e":11,"a":1798455600000,"r":{"1":11,"2":12}}],)"
    R"("cl":{"o":{"i":42,"t":0},"i":7,"s":5},"bu":1798452000000})";

TEST(SceneRecordsTest, EveryPartReadsAndWritesBackUnderItsKeys) {
  const auto data = json::FromJsonStr<UserSceneData>(kSceneData);
  ASSERT_TRUE(data);
  EXPECT_EQ(json::ToJsonStr(*data), kSceneData);

  // A few members through their own names, so a key read into the wrong member shows.
  const SceneObject& building = *data->SectorScene->Object(6);
  EXPECT_TRUE(building.IsBench() && building.IsChest() && building.IsFacadePart() &&
              building.IsTrap() && building.IsIterativeWorkstation() && building.IsRecycler() &&
              building.IsStable() && building.IsSpawner());
  EXPECT_EQ(building.BuildingInfo->BenchInfo->RecipeId, static_cast<ItemRecipeId>(12));
  EXPECT_EQ(building.BuildingInfo->RecyclerInfo->Progress->SoftCurrency, 8);
  EXPECT_EQ(building.SaleableInfo->UpgradeInfo->Finish.ToUnixTimeMilliseconds(), 1798455600000);
  const SceneObject& mob = *data->SectorScene->Object(2);
  EXPECT_TRUE(mob.IsMob() && !mob.IsPlayer());
  EXPECT_EQ(mob.StateInfo->CurrentState->AttackHitState->Damage, 3.5);
  EXPECT_EQ(mob.MobInfo->SpawnPlace->Angle, 90);
  EXPECT_TRUE(data->SectorScene->Object(3)->ResourceInfo->IsMine());
  EXPECT_TRUE(data->SectorScene->Object(8)->IsPortal());
  EXPECT_TRUE(data->SectorScene->Object(5)->IsCorpse());
  EXPECT_EQ((*data->PveGroups)[0]->EntranceId, 11);
  EXPECT_EQ(data->PveScenes->Get(12)->GroupId, 3);
  EXPECT_EQ(data->CorpseLocation->SceneOwner, EntityId::User(42));
  EXPECT_EQ(data->StartPlayerPlace->X(), 3.5);
  EXPECT_EQ(data->SectorScene->Template->MapId, "A");
}

TEST(SceneRecordsTest, AbsentPartsAndValuesAreLeftOut) {
  const auto object = json::FromJsonStr<SceneObject>(R"({"i":3,"t":1})");
  ASSERT_TRUE(object);
  // Every object has a state part: an idle one unless the server sends another.
  EXPECT_EQ(json::ToJsonStr(*object), R"({"i":3,"t":1,"si":{"i":{"n":{}}}})");
  EXPECT_EQ(json::ToJsonStr(UserSceneData()), R"({"i":1,"s":1})");
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<Scene>(R"({"i":4})")),
            R"({"i":4,"t":0,"sx":0,"sy":0,"sc":0,"n":1})");
}

TEST(SceneRecordsTest, TheSceneHashFollowsTheMembersOrderByHand) {
  auto data = *json::FromJsonStr<UserSceneData>(
      R"({"i":14,"s":3,"so":{"i":7,"t":1,"sx":40,"sy":30,"sc":2,"n":3,"so":{"1":)"
      R"({"i":1,"t":250001,"p":{"p":{"x":3.5,"y":4},"a":90},"g":{"v":0.5},"st":{"i":5},)"
      R"("si":{"i":{"n":{}}},"sa":{},"r":{"m":{"c":7,"t":{"201":3}}},"o":{}}}}})");

  const uint32_t place = Fold({OfDouble(3.5), OfDouble(4)}) * 397u ^ OfDouble(90);
  const uint32_t idle = Fold({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Id, type, place, graphic, storage, state, resource (the chops left only), then the absent
  // treasure, mob, corpse, player, building and trader parts; saleable and portal not at all.
  const uint32_t object =
      Fold({1, 250001, place, OfDouble(0.5), 5, Fold({idle, 0}), 7, 0, 0, 0, 0, 0, 0});
  // Id, type, width, height, exit offset, next object id, the absent template, each object
  // entry, then the absent inventory, expiry and group.
  const uint32_t scene = Fold({7, 1, 40, 30, 2, 3, 0, Entry(1, object), 0, 0, 0});
  EXPECT_EQ(static_cast<uint32_t>(data.SectorScene->CalcHash()), scene);
  // The counters, the absent start place, the three fixed scenes; no PvE list.
  EXPECT_EQ(static_cast<uint32_t>(data.CalcHash()), Fold({14, 3, 0, scene, 0, 0}));

  // The groups, the corpse location, the bed's last use, the saleable and portal parts and the
  // chops by tool do not count.
  const int32_t before = data.CalcHash();
  data.PveGroups.emplace();
  data.PveGroups->Add(std::make_shared<ScenesGroup>());
  data.CorpseLocation = std::make_shared<UserCorpseLocation>();
  data.BedLastUseTime = base::DateTime(638'000'000'000'000'000);
  SceneObject& mine = *data.SectorScene->Object(1);
  mine.SaleableInfo->UpgradeInfo = std::make_shared<UpgradeObjectInfo>();
  mine.PortalInfo.reset();
  mine.ResourceInfo->MiningInfo->ChopsCountByTool->Set(201, 4);
  EXPECT_EQ(data.CalcHash(), before);
  mine.ResourceInfo->MiningInfo->ChopsRemains = 6;
  EXPECT_NE(data.CalcHash(), before);
}

TEST(SceneRecordsTest, TheInfoPartsHashInTheirOwnOrder) {
  ItemRecyclingProgress progress;
  progress.TypeId = static_cast<InventoryItemTypeId>(501);
  progress.SoftCurrency = 8;
  progress.From = base::DateTime(10'000'000);
  progress.Until = base::DateTime(20'000'000);
  progress.Completed = 1;
  // From, Until, type, currency, completed: not the declaration order.
  EXPECT_EQ(static_cast<uint32_t>(progress.CalcHash()),
            Fold({test::OfTicks(10'000'000), test::OfTicks(20'000'000), 501, 8, 1}));
  PlayerObjectInfo player;
  player.UserId = (int64_t{5} << 32) | 3;
  EXPECT_EQ(static_cast<uint32_t>(player.CalcHash()), 5u ^ 3u);
}

// The player (user 7) has a sector with its hero, a wolf, a bed built with an upgrade and a
// portal; a PvE location with a group.
constexpr const char* kHeld = R"({"i":5,"s":2,"so":{"i":7,"t":1,"n":5,"so":{
    "1":{"i":1,"t":1,"x":{"i":7}},
    "2":{"i":2,"t":3,"m":{"b":{"hp":30,"id":0}}},
    "3":{"i":3,"t":150007,"sa":{"u":{"s":1000,"f":2000}},"b":{"p":{"hp":80,"id":0}}},
    "4":{"i":4,"t":500001,"o":{}}}},
  "sp":[{"i":11,"t":4,"h":1}],"sc":[{"i":1,"t":200,"e":11,"r":{"1":11}},{"i":2,"t":301,"e":12}],
  "bu":1798452000000})";

class SceneMergeTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  SceneMergeTest() {
    data->SceneData = std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(kHeld));
  }
  UserSceneData& Held() { return *data->SceneData; }
  size_t Recorded(const std::string& name) {
    size_t count = 0;
    for (const auto& recorded : events->Recorded()) {
      if (recorded.find(name) != std::string::npos) ++count;
    }
    return count;
  }
};

TEST_F(SceneMergeTest, AMergeKeepsTheHeldRecordsAndTakesOverTheIncomingParts) {
  UserSceneData& held = Held();
  const auto sector = held.SectorScene;
  const auto wolf = sector->Object(2);
  const auto bed = sector->Object(3);
  const auto portal = sector->Object(4);
  const auto saleable = bed->SaleableInfo;
  const auto portalPart = portal->PortalInfo;
  const auto pve = held.PveScenes->Get(11);
  const auto group = held.PveGroups->Get(1);

  // The server's copy: the wolf hit and moved, the bed with another upgrade, the portal without
  // its part, a chest built, another bed time, group 2 gone, a corpse and a start place.
  auto incoming = *json::FromJsonStr<UserSceneData>(R"({"i":6,"s":3,"p":{"p":{"x":1,"y":2}},
    "so":{"i":7,"t":1,"sx":40,"sy":30,"sc":2,"n":6,"so":{
      "1":{"i":1,"t":1,"x":{"i":7}},
      "2":{"i":2,"t":3,"p":{"p":{"x":5,"y":6}},"si":{"i":{"x":{"d":1,"m":0,"c":0}}},
           "m":{"b":{"hp":12,"id":0}}},
      "3":{"i":3,"t":150007,"sa":{"u":{"s":5000,"f":9000}},"b":{"p":{"hp":70,"id":0}}},
      "4":{"i":4,"t":500001},
      "5":{"i":5,"t":400001,"b":{"c":{"n":"Loot"}}}}},
    "sp":[{"i":11,"t":4,"u":1798455600000}],"sc":[{"i":1,"t":200,"e":11,"r":{"1":11,"2":12}}],
    "cl":{"o":{"i":7,"t":0},"i":7,"s":5},"bu":1798455600000})");
  const auto incomingPlace = incoming.SectorScene->Object(2)->Place;
  const auto incomingState = incoming.SectorScene->Object(2)->StateInfo;
  const auto incomingCorpse = incoming.CorpseLocation;
  const auto incomingStart = incoming.StartPlayerPlace;

  held.Update(*user, incoming);

  EXPECT_EQ(held.NextSceneId, 6);
  EXPECT_EQ(held.NextGroupId, 3);
  EXPECT_EQ(held.StartPlayerPlace, incomingStart);
  EXPECT_EQ(held.CorpseLocation, incomingCorpse);
  EXPECT_EQ(held.BedLastUseTime, base::DateTime::FromUnixTimeMilliseconds(1798452000000));
  EXPECT_EQ(held.SectorScene, sector);
  EXPECT_EQ(sector->SizeX, 40);
  EXPECT_EQ(sector->ExitOffset, 2);
  EXPECT_EQ(sector->NextObjectId, 6);
  // Held objects stay; their parts are the incoming ones.
  EXPECT_EQ(sector->Object(2), wolf);
  EXPECT_EQ(wolf->Place, incomingPlace);
  EXPECT_EQ(wolf->StateInfo, incomingState);
  EXPECT_EQ(wolf->MobInfo->BattleParameters->Health, 12);
  EXPECT_EQ(sector->Object(3), bed);
  EXPECT_EQ(bed->BuildingInfo->BattleParameters->Health, 70);
  // The saleable and portal parts stay as held.
  EXPECT_EQ(bed->SaleableInfo, saleable);
  EXPECT_EQ(saleable->UpgradeInfo->Finish, base::DateTime::FromUnixTimeMilliseconds(2000));
  EXPECT_EQ(portal->PortalInfo, portalPart);
  EXPECT_TRUE(sector->Object(5)->IsChest());
  // PvE scenes and groups by id.
  ASSERT_EQ(held.PveScenes->Count(), 1);
  EXPECT_EQ(held.PveScenes->Get(11), pve);
  EXPECT_TRUE(pve->ActiveUntil);
  EXPECT_FALSE(pve->GroupId);
  ASSERT_EQ(held.PveGroups->Count(), 1);
  EXPECT_EQ(held.PveGroups->Get(1), group);
  EXPECT_EQ(group->Scenes->Count(), 2);
  // Four objects on both sides, each announced with the held object; the chest came.
  EXPECT_EQ(Recorded(".OnObjectChanged"), 4u);
  EXPECT_EQ(Recorded(".OnChanged("), 1u);
}

// Every object of kObjects merged with every one, each read afresh so that no other owner holds
// a part: the held object ends as the incoming one with its own id and its saleable and portal
// parts, whatever kinds of parts either had.
TEST_F(SceneMergeTest, AnObjectTakesOverTheIncomingPartsOfEveryKindFromEveryKind) {
  const auto objects = [] { return *json::FromJsonStr<Scene::Objects>(kObjects); };
  const Scene::Objects keys = objects();
  for (const auto& [heldId, unused] : keys) {
    for (const auto& [incomingId, unusedToo] : keys) {
      SCOPED_TRACE(std::to_string(heldId) + " <- " + std::to_string(incomingId));
      const std::shared_ptr<SceneObject> held = objects()[heldId];
      std::shared_ptr<SceneObject> expected = objects()[incomingId];
      expected->Id = held->Id;
      expected->SaleableInfo = held->SaleableInfo;
      expected->PortalInfo = held->PortalInfo;
      const SceneObjectPlace* place = held->Place.get();
      SceneObject incoming = *objects()[incomingId];

      held->Update(*user, incoming);

      EXPECT_EQ(json::ToJsonStr(*held), json::ToJsonStr(*expected));
      if (heldId == incomingId) {
        EXPECT_EQ(held->Place.get(), place);
      }
    }
  }
}

// Parts that another owner holds (an event, an undo state) are replaced, never changed in place:
// the holder keeps what it saw, down to a part inside a part that is itself taken over in place.
TEST_F(SceneMergeTest, APartAnotherOwnerHoldsIsReplacedAndKeepsItsValue) {
  const std::shared_ptr<SceneObject> wolf = (*json::FromJsonStr<Scene::Objects>(kObjects))[2];
  const std::string before = json::ToJsonStr(*wolf);
  std::string changed = before;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("hp":30)", R"("hp":12)"},
                                 {R"("d":3.5)", R"("d":1.5)"},
                                 {"1798455600000", "1798459200000"},
                                 {R"("x":3.5)", R"("x":8)"}}) {
    for (size_t at = changed.find(from); at != std::string::npos; at = changed.find(from, at)) {
      changed.replace(at, from.size(), to);
    }
  }
  ASSERT_NE(changed, before);
  const StateObjectInfo* stateInfo = wolf->StateInfo.get();
  const SceneObjectPlace* spawnPlace = wolf->MobInfo->SpawnPlace.get();
  const auto heldCurrent = wolf->StateInfo->CurrentState;  // held inside a unique part
  const auto heldBattle = wolf->MobInfo->BattleParameters;
  const std::string heldCurrentText = json::ToJsonStr(*heldCurrent);
  const auto heldPlace = wolf->Place;
  auto incoming = *json::FromJsonStr<SceneObject>(changed);
  const auto incomingNext = incoming.StateInfo->NextState;  // held beside the merge

  wolf->Update(*user, incoming);

  EXPECT_EQ(json::ToJsonStr(*wolf), changed);
  EXPECT_EQ(json::ToJsonStr(*heldCurrent), heldCurrentText);
  EXPECT_NE(wolf->StateInfo->CurrentState, heldCurrent);
  EXPECT_EQ(heldBattle->Health, 30);
  EXPECT_EQ(wolf->MobInfo->BattleParameters->Health, 12);
  EXPECT_EQ(heldPlace->X(), 3.5);
  EXPECT_NE(wolf->Place, heldPlace);
  EXPECT_EQ(wolf->StateInfo->NextState, incomingNext);
  // What no one else held keeps its record.
  EXPECT_EQ(wolf->StateInfo.get(), stateInfo);
  EXPECT_EQ(wolf->MobInfo->SpawnPlace.get(), spawnPlace);
  EXPECT_EQ(spawnPlace->X(), 8);
}

TEST(SceneObjectPlaceTest, PlacesAreEqualWithinTheToleranceOfEachCoordinateAndTheAngle) {
  struct Case {
    const char* name;
    std::shared_ptr<SceneObjectPlace> other;
    bool equal;
  };
  const auto place = SceneObjectPlace::Create(3, 4, 90);
  const Case cases[] = {
      {"the same values", SceneObjectPlace::Create(3, 4, 90), true},
      {"x 0.0005 off", SceneObjectPlace::Create(3.0005, 4, 90), true},
      {"y 0.0015 off", SceneObjectPlace::Create(3, 4.0015, 90), false},
      {"the angle 0.0009 off", SceneObjectPlace::Create(3, 4, 90.0009), true},
      {"the angle 0.002 off", SceneObjectPlace::Create(3, 4, 90.002), false},
      {"no position", SceneObjectPlace::Create(nullptr, 90), false},
      {"none", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(place->Equals(c.other.get()), c.equal);
    EXPECT_EQ(SceneObjectPlace::Equals(place.get(), c.other.get()), c.equal);
    if (c.other) {
      EXPECT_EQ(*place == *c.other, c.equal);
      EXPECT_EQ(c.other->Equals(place.get()), c.equal);
    }
  }
  EXPECT_TRUE(SceneObjectPlace::Equals(nullptr, nullptr));
  EXPECT_TRUE(SceneObjectPlace::Create()->Equals(SceneObjectPlace::Create().get()));
  // Equal under the tolerance, yet hashed apart: no place is a hash key.
  EXPECT_NE(place->GetHashCode(), SceneObjectPlace::Create(3.0005, 4, 90)->GetHashCode());
  EXPECT_EQ(static_cast<uint32_t>(place->GetHashCode()),
            Fold({OfDouble(3), OfDouble(4)}) * 397u ^ OfDouble(90));
}

TEST(SceneObjectPlaceTest, ACloneCopiesThePositionAndACreatorKeepsTheGivenOne) {
  auto position = std::make_shared<Vec2DoubleRef>(1.5, 2.5);
  const auto place = SceneObjectPlace::Create(position);
  EXPECT_EQ(place->Position, position);
  EXPECT_EQ(place->Angle, 0);
  const auto clone = place->Clone();
  EXPECT_NE(clone->Position, position);
  EXPECT_TRUE(clone->Equals(place.get()));
  position->X = 9;
  EXPECT_EQ(clone->X(), 1.5);
  EXPECT_EQ(SceneObjectPlace::Create(1, 2)->Angle, 0);
}

TEST_F(SceneMergeTest, BattleParametersComeFromTheHeroTheMobOrTheBuildingOrFail) {
  const Scene& sector = *Held().SectorScene;
  EXPECT_EQ(sector.Object(2)->GetBattleParameters(*user).Health, 30);
  EXPECT_EQ(sector.Object(3)->GetBattleParameters(*user).Health, 80);
  SceneObject body;  // another player's body
  body.PlayerInfo = std::make_shared<PlayerObjectInfo>();
  body.PlayerInfo->UserId = 77;
  SceneObject hollowMob;  // a mob part without its numbers
  hollowMob.MobInfo = std::make_shared<MobObjectInfo>();
  for (const SceneObject* object : {&body, &hollowMob, sector.Object(4).get()}) {
    EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                  [&] { (void)object->GetBattleParameters(*user); }),
              "SceneObject not contains battle parameters");
  }
}

// A group type 200 (CursedForestC3) of two nodes; node 3 (IV) is not in the type.
StaticData GroupStatics() {
  StaticData data;
  data.UserScene = *json::FromJsonStr<StaticUserSceneData>(
      R"({"s":[{"i":1}],"t":[],"v":[],"b":[],"r":[{"i":200,"n":{"1":{"i":1,"s":4},"2":{"i":2,"s":5}}}]})");
  data.UserScene->Cache();
  return data;
}

TEST(ScenesGroupTest, TheNodeOfASceneIsTheFirstOfTheMapThatNamesIt) {
  const StaticData statics = GroupStatics();
  auto group = *json::FromJsonStr<ScenesGroup>(R"({"i":1,"t":200,"r":{"2":11,"1":11,"3":12}})");
  Scene scene;
  scene.Id = 11;
  // Node 2 comes first in the map, though node 1 names the same scene.
  EXPECT_EQ(group.Node(scene, statics).Id, static_cast<ScenesGroupNodeId>(2));
  scene.Id = 13;
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { (void)group.Node(scene, statics); }),
      "Node for scene with id '13' was not found in group 'CursedForestC3'.");
  scene.Id = 12;
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { (void)group.Node(scene, statics); }),
      "Node with id 'IV' was not found in 'CursedForestC3'.");
  group.TypeId = static_cast<ScenesGroupTypeId>(301);
  EXPECT_EQ(
      test_support::ErrorText<core::LogicException>([&] { (void)group.Node(scene, statics); }),
      "Group type 'StoneRidgeS2' was not found.");
}

TEST(SceneRecordsTest, TheStaticRowAnswersTheKindTestsOfTheType) {
  StaticData statics;
  SceneObject object;
  object.TypeId = SceneObjectTypeId::Player;
  EXPECT_EQ(object.Type(statics), nullptr);  // no scene section
  EXPECT_FALSE(object.IsFurniture(statics));
  statics = GroupStatics();
  ASSERT_NE(object.Type(statics), nullptr);
  EXPECT_EQ(object.Type(statics)->Id, SceneObjectTypeId::Player);
  EXPECT_FALSE(object.IsFurniture(statics) || object.IsDecor(statics) ||
               object.IsPvpChest(statics) || object.IsQuestGiver(statics));
}

}  // namespace
}  // namespace game
