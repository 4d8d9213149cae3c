// The rows of scene object types as the rules use them: their battle numbers, their checks,
// their level chains through the current static data and a quest giver's quests.

#include "game/models/gameplay/modules/scenes/scene_object_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/rect.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/log_capture.h"
#include "support/modules_user.h"

namespace game {
namespace {

using ObjectTypeId = SceneObjectTypeId;

// A chain Campfire → Campfire2 → Campfire3 and an unrelated Campfire4; a mob, a building with
// and without battle numbers, a stable and a decor row.
constexpr const char* kStatic = R"({"s":{"s":[
    {"i":50027,"nl":50031},{"i":50031,"pl":50027,"nl":50032},{"i":50032,"pl":50031},
    {"i":50033},
    {"i":2,"m":{"p":{"h":120}}},
    {"i":300001,"b":{"p":{"h":50},"d":{"a":3}}},
    {"i":100070,"b":{"v":{"r":400003}}},
    {"i":50025,"b":{"s":{"i":1}}},
    {"i":150007,"d":{}}],
  "t":[{"i":700}],"r":[{"i":500}],"v":[],"b":[]},
  "tr":{"t":[{"i":1,"e":{"e":10,"p":1}}]}})";

// Parses kStatic into a service of its own for each test, so a test may replace the data without
// touching the others. Tests fetch rows through Row, which goes through the same AsType lookup
// that the chain walks are checked against, and turn walks into plain id lists with Ids.
class SceneObjectTypeTest : public ::testing::Test {
 protected:
  SceneObjectTypeTest() {
    auto data = json::FromJsonStr<StaticData>(kStatic);
    service.Set(std::make_shared<StaticData>(std::move(*data)));
  }
  // Gives null for an id without a row, so tests that use the result at once may ask only for ids
  // listed in kStatic.
  std::shared_ptr<const SceneObjectType> Row(ObjectTypeId id) const { return AsType(id, service); }
  // Keeps the order of the walk, so comparing the lists checks the order of the levels and not
  // just which ones are there.
  static std::vector<ObjectTypeId> Ids(const SceneObjectTypeLevels& rows) {
    std::vector<ObjectTypeId> ids;
    for (const auto& row : rows) ids.push_back(row->Id);
    return ids;
  }

  StaticDataService service;
};

// In kStatic the Hog row has only a mob part, with 120 health, and the WolfTrap row only a
// building part, with 50.
TEST_F(SceneObjectTypeTest, BattleNumbersComeFromTheMobPartElseTheBuildingPart) {
  EXPECT_EQ(Row(ObjectTypeId::Hog)->GetBattleParameters()->MaxHealth, 120);
  EXPECT_EQ(Row(ObjectTypeId::WolfTrap)->GetBattleParameters()->MaxHealth, 50);
  // A building without battle numbers gives none.
  EXPECT_EQ(Row(ObjectTypeId::SmallChestPvPLootbox)->GetBattleParameters(), nullptr);
  // A row with neither a mob nor a building part throws instead of giving null. The try block is
  // there because both the code and the text of the exception are checked.
  try {
    (void)Row(ObjectTypeId::Bed)->GetBattleParameters();
    // Reached only when nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "decor has battle numbers";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_STREQ(e.what(), "SceneObject not contains battle parameters");
  }
}

// The two checks differ in what they report: EnsureIs throws code 3 and names both the row and the
// expected type, Ensure throws code 2 and names the row alone.
TEST_F(SceneObjectTypeTest, TheChecksNameTheRowAndTheExpectedTypeByName) {
  const auto campfire2 = Row(ObjectTypeId::Campfire2);
  // Returning is the whole check here: an exception that escapes the test body fails the test.
  campfire2->EnsureIs(ObjectTypeId::Campfire2);
  try {
    campfire2->EnsureIs(ObjectTypeId::Campfire);
    ADD_FAILURE() << "Campfire2 passed as Campfire";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 3);
    EXPECT_STREQ(e.what(), "Specified scene object type is Campfire2 but expected Campfire.");
  }

  // Ensure takes a pointer to a member function as well as a lambda over the row. Both conditions
  // hold for this row, so neither call may throw.
  Row(ObjectTypeId::WolfTrap)->Ensure(&SceneObjectType::IsTrap);
  Row(ObjectTypeId::WolfTrap)->Ensure([](const SceneObjectType& row) { return row.IsBuilding(); });
  try {
    campfire2->Ensure(&SceneObjectType::IsBench);
    ADD_FAILURE() << "Campfire2 passed as a bench";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 2);
    EXPECT_STREQ(e.what(), "Invalid object type: 'Campfire2'.");
  }
}

// The links come from kStatic: 50027 has next 50031, which has next 50032, where the chain ends.
// The previous links run the same way back.
TEST_F(SceneObjectTypeTest, LevelWalksFollowTheChainThroughTheCurrentStaticData) {
  const auto campfire = Row(ObjectTypeId::Campfire);
  const auto campfire3 = Row(ObjectTypeId::Campfire3);
  EXPECT_EQ(campfire->NextType(service)->Id, ObjectTypeId::Campfire2);
  EXPECT_EQ(campfire3->NextType(service), nullptr);
  EXPECT_EQ(Ids(campfire->NextLevels(service)),
            (std::vector<ObjectTypeId>{ObjectTypeId::Campfire2, ObjectTypeId::Campfire3}));
  // The nearest level comes first, so walking back from Campfire3 gives Campfire2 before Campfire.
  // The starting row itself is not in the list.
  EXPECT_EQ(Ids(campfire3->PreviousLevels(service)),
            (std::vector<ObjectTypeId>{ObjectTypeId::Campfire2, ObjectTypeId::Campfire}));
  EXPECT_TRUE(Ids(campfire->PreviousLevels(service)).empty());
  // Campfire3 is two steps away, so the question covers the whole walk and not just the direct
  // neighbour. The next line shows that direction matters.
  EXPECT_TRUE(campfire->HasNextLevel(service, ObjectTypeId::Campfire3));
  EXPECT_FALSE(campfire->HasPreviousLevel(service, ObjectTypeId::Campfire3));
  EXPECT_TRUE(campfire3->HasPreviousLevel(service, ObjectTypeId::Campfire));
  EXPECT_FALSE(campfire3->HasNextLevel(service, ObjectTypeId::Campfire));

  // Unlike the level questions, this one holds in both directions, and an id shares a prototype
  // with itself.
  EXPECT_TRUE(HasSamePrototype(ObjectTypeId::Campfire, ObjectTypeId::Campfire3, service));
  EXPECT_TRUE(HasSamePrototype(ObjectTypeId::Campfire3, ObjectTypeId::Campfire, service));
  EXPECT_TRUE(HasSamePrototype(ObjectTypeId::Campfire2, ObjectTypeId::Campfire2, service));
  // Campfire4 has a row but no links, so the similar name does not put it in the chain.
  EXPECT_FALSE(HasSamePrototype(ObjectTypeId::Campfire, ObjectTypeId::Campfire4, service));
  const ObjectTypeId ids[] = {ObjectTypeId::Hog, ObjectTypeId::Campfire2};
  // One id of the chain in the list is enough: Campfire2 matches Campfire3 while Hog does not.
  // Campfire4 matches neither of them.
  EXPECT_TRUE(ContainsPrototype(ids, ObjectTypeId::Campfire3, service));
  EXPECT_FALSE(ContainsPrototype(ids, ObjectTypeId::Campfire4, service));

  // A walk holds the static data it walks: a new set does not pull it away.
  const auto walk = campfire->NextLevels(service);
  // The row held in campfire still names 50031 as its next level, but a new walk looks that id up
  // in the new, empty data and finds nothing. The walk taken before still gives both levels.
  service.Set(std::make_shared<StaticData>());
  EXPECT_EQ(Ids(walk),
            (std::vector<ObjectTypeId>{ObjectTypeId::Campfire2, ObjectTypeId::Campfire3}));
  EXPECT_TRUE(Ids(campfire->NextLevels(service)).empty());
  EXPECT_EQ(AsType(ObjectTypeId::Campfire, service), nullptr);
}

TEST_F(SceneObjectTypeTest, TheLookupsOfIdsGiveTheRowsOrNone) {
  // Must be in place before the first lookup, as the warning is written during it.
  test_support::LogCapture logs;
  EXPECT_EQ(AsType(ObjectTypeId::Dragon, service), nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Did not find object 'Dragon'."));
  // An optional that holds an id is looked up like the plain id. An empty one throws, so it is
  // told apart from an id that has no row.
  EXPECT_EQ(AsType(std::optional<ObjectTypeId>(ObjectTypeId::Hog), service)->Id, ObjectTypeId::Hog);
  EXPECT_THROW((void)AsType(std::optional<ObjectTypeId>(), service),
               base::InvalidOperationException);

  // kStatic has one scene type and one scenes group, so for each kind the first id is found and
  // the second gives null.
  EXPECT_EQ(AsType(SceneTypeId::Homebase, service)->Id, SceneTypeId::Homebase);
  EXPECT_EQ(AsType(SceneTypeId::Tower, service), nullptr);
  EXPECT_EQ(AsType(ScenesGroupTypeId::DungeonD1, service)->Id, ScenesGroupTypeId::DungeonD1);
  EXPECT_EQ(AsType(ScenesGroupTypeId::NpcUserU2, service), nullptr);
  // The one warning is Dragon's: the misses for Tower and NpcUserU2 gave null without a warning.
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Warn), 1u);

  // The stable part holds only the transport's id, 1. The row with the energy of 10 is found
  // through the service, in the transports table of kStatic.
  const auto stable = Row(ObjectTypeId::Stable)->BuildingInfo->StableInfo;
  ASSERT_TRUE(stable->Transport(service));
  EXPECT_EQ(stable->Transport(service)->EnergyInfo->MaxEnergy, 10);
}

// The row asks for nearly every part at once, so one object shows what each part starts with.
// Counters are taken from the row: 5 chops, 120 and 50 health, 3 trap attacks, 4 spawner charges.
TEST(SceneObjectTypeCreateTest, AFreshObjectGetsThePartsItsRowAsksForFromTheRowsNumbers) {
  const auto row = json::FromJsonStr<SceneObjectType>(R"({"i":250001,
      "r":{"m":{"e":5}}, "t":{}, "m":{"p":{"h":120}}, "c":{}, "p":{},
      "e":{"s":2,"o":1,"p":[]},
      "b":{"p":{"h":50},"e":{},"b":{},"d":{"a":3},"w":{"i":2,"s":4},"c":{},"i":{},"r":{},"s":{},
           "v":{"r":400003}},
      "f":{},"x":{},"st":{"i":1}})");
  ASSERT_TRUE(row);
  // A fixed moment, so the time stamps in the battle parameters can be compared exactly.
  const base::DateTime now = base::DateTime::FromUnixTimeMilliseconds(1'700'000'000'000);
  const auto place = SceneObjectPlace::Create(3, 4, 90);
  const auto object = row->CreateObject(place, now);

  EXPECT_EQ(object->Id, 0);
  EXPECT_EQ(object->TypeId, ObjectTypeId::PineTreeSmall);
  EXPECT_EQ(object->Place, place);  // the place itself
  ASSERT_TRUE(object->GraphicInfo);
  EXPECT_EQ(object->GraphicInfo->ScaleMultiplier, 0);
  ASSERT_TRUE(object->StateInfo && object->StateInfo->CurrentState);
  EXPECT_TRUE(object->StateInfo->CurrentState->NothingState);
  EXPECT_FALSE(object->StateInfo->NextState);
  ASSERT_TRUE(object->ResourceInfo && object->ResourceInfo->MiningInfo);
  EXPECT_EQ(object->ResourceInfo->MiningInfo->ChopsRemains, 5);
  // The count by tool exists from the start, though it is empty.
  ASSERT_TRUE(object->ResourceInfo->MiningInfo->ChopsCountByTool);
  EXPECT_EQ(object->ResourceInfo->MiningInfo->ChopsCountByTool->Count(), 0);
  ASSERT_TRUE(object->TreasureInfo);
  EXPECT_FALSE(object->TreasureInfo->IsOpened);
  ASSERT_TRUE(object->MobInfo && object->MobInfo->BattleParameters);
  EXPECT_EQ(object->MobInfo->BattleParameters->Health, 120);
  EXPECT_FALSE(object->MobInfo->BattleParameters->IsDead);
  EXPECT_EQ(object->MobInfo->BattleParameters->LastPositionChangedAt, now);
  ASSERT_TRUE(object->MobInfo->SpawnPlace);
  // The first two checks compare pointers and the last compares values: the copy goes down to the
  // Position. With a shared Position, changing the mob's position in place would move its spawn
  // place too.
  EXPECT_NE(object->MobInfo->SpawnPlace, place);  // a copy
  EXPECT_NE(object->MobInfo->SpawnPlace->Position, place->Position);
  EXPECT_EQ(*object->MobInfo->SpawnPlace, *place);
  EXPECT_FALSE(object->MobInfo->Loot);
  EXPECT_TRUE(object->CorpseInfo);
  EXPECT_TRUE(object->PortalInfo);

  const auto& building = object->BuildingInfo;
  ASSERT_TRUE(building && building->BattleParameters);
  EXPECT_EQ(building->BattleParameters->Health, 50);
  EXPECT_EQ(building->BattleParameters->LastPositionChangedAt, now);
  EXPECT_TRUE(building->BenchInfo && building->FacadePartInfo && building->ChestInfo &&
              building->IterativeWorkstationInfo && building->StableInfo);
  ASSERT_TRUE(building->TrapInfo && building->SpawnerInfo && building->RecyclerInfo);
  // From "d":{"a":3} in the row's building part; the 4 charges below come from the "s" of "w".
  EXPECT_EQ(building->TrapInfo->AttacksLeft, 3);
  EXPECT_EQ(building->SpawnerInfo->ChargesLeft, 4);
  EXPECT_EQ(building->RecyclerInfo->SoftCurrency, 0);
  EXPECT_FALSE(building->RecyclerInfo->Progress);

  ASSERT_TRUE(object->TraderInfo && object->TraderInfo->Packs && object->TraderInfo->Mocks);
  EXPECT_FALSE(object->TraderInfo->WereProductsSeen);
  EXPECT_EQ(object->TraderInfo->Packs->Count(), 0);
  // Furniture, player and storage parts make nothing here: the scene adds the storage.
  EXPECT_FALSE(object->PlayerInfo);
  EXPECT_FALSE(object->StorageInfo);
  EXPECT_FALSE(object->SaleableInfo);
}

// The cell of the place stays one end of the footprint, and the angle swings the long side round
// it. A 3 by 1 type at (10, 10) covers x 8 to 10 at 0 degrees, y 10 to 12 at 90, x 10 to 12 at 180
// and y 8 to 10 at 270.
TEST(SceneObjectTypeFootprintTest, TheTypesPhysicsSizeTurnsWithThePlacesAngle) {
  const auto wide = json::FromJsonStr<SceneObjectType>(R"({"i":250001,"py":{"w":3,"h":1}})");
  const auto bare = json::FromJsonStr<SceneObjectType>(R"({"i":250001})");
  ASSERT_TRUE(wide && bare);
  struct Case {
    // Points into wide or bare, which both outlive the table.
    const SceneObjectType* type;
    double x, y, angle;
    Rect expected;
  };
  // In the first row 3.49 rounds down to 3 and 7.5 rounds up to 8.
  const Case cases[] = {
      {&*bare, 3.49, 7.5, 90.0, {3, 8, 1, 1}},  // no physics part: one cell at the rounded place
      {&*wide, 10.0, 10.0, 0.0, {8, 10, 3, 1}},    {&*wide, 10.0, 10.0, 90.0, {10, 10, 1, 3}},
      {&*wide, 10.0, 10.0, 180.0, {10, 10, 3, 1}}, {&*wide, 10.0, 10.0, 270.0, {10, 8, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    // Loose numbers and a place with the same numbers must give the same rectangle.
    EXPECT_EQ(Rect(*c.type, c.x, c.y, c.angle), c.expected);
    EXPECT_EQ(Rect(*c.type, *SceneObjectPlace::Create(c.x, c.y, c.angle)), c.expected);
  }
  // With angle 0 the long side runs back from the place's cell, as 10 became 8 above, so from 0 it
  // starts at -2.
  EXPECT_EQ(Rect(*wide, SceneObjectPlace{}), Rect(-2, 0, 3, 1)) << "no position: at (0, 0)";
}

TEST(SceneObjectTypeCreateTest, ARowWithoutPartsMakesABareObjectAndAPlayerBodyNeedsNoRow) {
  SceneObjectType floor;
  floor.Id = ObjectTypeId::WoodenFloor;
  // A null place is accepted. Graphic and state parts are made even though the row asks for no
  // parts.
  const auto bare = floor.CreateObject(nullptr, base::DateTime());
  EXPECT_TRUE(bare->GraphicInfo && bare->StateInfo);
  EXPECT_FALSE(bare->ResourceInfo || bare->TreasureInfo || bare->MobInfo || bare->CorpseInfo ||
               bare->BuildingInfo || bare->TraderInfo || bare->PortalInfo);

  const auto place = SceneObjectPlace::Create();
  // A static call that gets only the user id and the place, so no static data is needed. The place
  // is shared and not copied.
  const auto body = SceneObjectType::CreatePlayer(42, place);
  EXPECT_EQ(body->TypeId, ObjectTypeId::Player);
  EXPECT_EQ(body->Place, place);
  ASSERT_TRUE(body->PlayerInfo);
  EXPECT_EQ(body->PlayerInfo->UserId, 42);
  EXPECT_TRUE(body->IsCurrentPlayer(42));
  EXPECT_TRUE(body->StateInfo->CurrentState->NothingState);
  EXPECT_FALSE(body->StateInfo->NextState);
  // Unlike an object made from a row, the player's body has no graphic part.
  EXPECT_FALSE(body->GraphicInfo);
}

// Quests are added through the user's wrapper but read back from the data beneath it, so the tests
// see what was really stored.
class QuestGiverTypeTest : public ::testing::Test, public test::ModulesUserBed {
 protected:
  // The id tells quests apart; the type id is what a giver's list is matched against.
  void Hold(int32_t id, int32_t typeId) {
    auto quest = std::make_shared<AdventureQuest>();
    quest->Id = id;
    quest->TypeId = typeId;
    user->AdventureQuests()->Add(quest);
  }
  std::vector<int32_t> HeldTypes() const {
    std::vector<int32_t> types;
    // The module's data may not exist, which counts as holding no quests.
    if (data->AdventureQuests) {
      for (const auto& quest : data->AdventureQuests->All) types.push_back(quest->TypeId);
    }
    return types;
  }
};

TEST_F(QuestGiverTypeTest, AGiverClosesOnlyTheQuestsThePlayerHasAndOneUndoReopensThem) {
  QuestGiverType none;
  // With nothing to close there is no undo to keep, so the result is null.
  EXPECT_EQ(none.RemoveQuests(*user), nullptr);

  Hold(1, 9);
  Hold(2, 4);
  QuestGiverType giver;
  // Type 7 is not held and is passed over; type 9 is, so only quest 1 is closed and type 4 stays.
  giver.Quests = {{7}, {9}};
  const auto undo = giver.RemoveQuests(*user);
  ASSERT_TRUE(undo);
  EXPECT_EQ(HeldTypes(), (std::vector<int32_t>{4}));
  undo->Undo(model);
  // The reopened quest stands before type 4 again, as it did before the removal; the comparison
  // covers the order too.
  EXPECT_EQ(HeldTypes(), (std::vector<int32_t>{9, 4}));

  // A type listed twice is closed once: the second entry finds no quest left.
  QuestGiverType twice;
  // After the undo types 9 and 4 are held again, so the first entry has a quest to close.
  twice.Quests = {{4}, {4}};
  (void)twice.RemoveQuests(*user);
  EXPECT_EQ(HeldTypes(), (std::vector<int32_t>{9}));
}

}  // namespace
}  // namespace game
