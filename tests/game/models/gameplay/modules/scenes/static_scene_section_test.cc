// The scene section of the static data: its rows with every part, the indexes its cache step
// builds, its lookups, level walks, group types and rate tables.

#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_template.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"

namespace game {
namespace {

using logging::LoggingLevel;

// One row of each kind, with every part and key the section carries.
constexpr const char* kSection = R"({
  "s":[
    {"i":50001,"nl":50040,"n":3001,"de":{"n":{"c":"bench-name"},"d":{"c":"bench-text"}},
     "st":{"t":7},
     "sa":{"i":{"x":[{"i":11,"c":2}]},"u":{"u":{"x":[{"i":12,"c":3}]},"t":3000000000,"r":12.5},
           "e":40},
     "pr":{"r":[200002,200025],"c":2},"py":{"r":1.5,"w":2,"h":3,"l":1},
     "b":{"p":{"h":300,"a":4},"t":2.5,"n":15,"e":{"a":0.25}},"a":1},
    {"i":50040,"pl":50001,"b":{"e":{"a":0.5},"s":{"i":1}}},
    {"i":2,"m":{"m":2,"b":3,"a":2,"p":{"h":120,"s":1.5,"x":0.1,"j":0.5,"y":0.2,"a":6,"e":9,"w":3,
                "k":1.2,"t":2,"q":0.5,"v":0.7,"md":1,"r":4,"d":0.5,"c":0.9,"i":0.1,"m":1.5,
                "u":0.01},
         "mz":5,"vz":6,"sz":3,"co":0.7,"ct":25002,"td":4.5,"e":10}},
    {"i":25002,"c":{},"st":{"t":9}},
    {"i":1,"x":{}},
    {"i":250001,"r":{"m":{"c":{"501":2,"502":3},"m":{"601":0.5},"e":5,"d":1.5},
                     "p":{"701":{"c":2,"p":0.25}},"e":3.5}},
    {"i":250003,"r":{"p":{}}},
    {"i":100001,"t":{"x":30,"k":[{"i":801,"c":1}]}},
    {"i":150007,"d":{}},
    {"i":150029,"f":{}},
    {"i":550005,"e":{"s":3,"o":2,"p":[{"i":901,"c":1,"s":5,"p":20,"x":36000000000}],
                     "m":[{"x":902,"c":4}]}},
    {"i":500001,"p":{}},
    {"i":550001,"q":{"q":[{"i":7},{"i":9}]}},
    {"i":50030,"h":{"b":0.15}},
    {"i":200005,"b":{"b":{"w":{"d":1}}}},
    {"i":200002,"b":{"b":{"f":{}}}},
    {"i":300001,"b":{"d":{"a":3},"p":{"h":50}}},
    {"i":400003,"b":{"c":{"p":100070}}},
    {"i":100070,"b":{"v":{"r":400003}}},
    {"i":50008,"b":{"i":{}}},
    {"i":50026,"b":{"r":{"o":3,"a":0.5}}},
    {"i":510007,"b":{"w":{"i":37,"s":4}}}
  ],
  "t":[{"i":500,"e":{"a":[{"i":3,"p":0.5}]},"n":{"c":"dungeon-name"},"v":{"c":"dungeon-text"},
        "lt":"dungeon"},
       {"i":700,"lt":"user-sector"}],
  "r":[{"i":500,"n":{"0":{"i":0,"s":500,"e":0,"d":{}},
                     "1":{"i":1,"s":500,"e":1,"d":{"500002":{"n":2,"o":500002}}},
                     "2":{"i":2,"s":501}}}],
  "v":[{"t":1,"l":3,"r":[{"b":[50001,50040],"c":1}]},{"t":1,"l":1,"r":[]},{"t":2,"l":1},
       {"t":1,"l":2}],
  "b":[{"i":"dungeon","t":[{"i":121,"n":{"c":"tip-title"},"d":{"c":"tip-text"}}]}],
  "x":{"d":{"0":{"l":[10,50,200],"r":{"700":4}},"1":{"l":[0,5],"s":{"250001":3}},
            "4":{"l":[1,10]}},
       "s":{"500":{"c":{"100001":7}}},"a":{"500":[2,5]},"r":{"500":[801]}},
  "d":3.5,"u":2,"br":144000000000,"bu":30,"il":3,"xl":20,"q":50001
})";

// Returns null when the text yields no section, so a caller can assert on the result. It does not
// run the cache step, which leaves the tests free to try lookups before it or to expect it to
// fail.
std::shared_ptr<StaticUserSceneData> ReadSection(const std::string& text) {
  auto section = json::FromJsonStr<StaticUserSceneData>(text);
  if (!section) return nullptr;
  return std::make_shared<StaticUserSceneData>(std::move(*section));
}

// Every call parses and caches a section of its own, so a test that uses it shares no state with
// another. It dereferences the result unchecked, which relies on kSection being readable.
std::shared_ptr<StaticUserSceneData> CachedSection() {
  auto section = ReadSection(kSection);
  section->Cache();
  return section;
}

// The expected values below are the literals of kSection, so a change to a row there has to be
// matched here. The ASSERT lines guard the dereferences that follow them, since a failed ASSERT
// ends the test at once.
TEST(StaticSceneSectionTest, EveryPartOfTheRowsIsReadUnderItsKey) {
  const auto section = CachedSection();
  ASSERT_TRUE(section);

  const auto bench = section->Object(SceneObjectTypeId::CarpentersBench);
  ASSERT_TRUE(bench);
  EXPECT_EQ(bench->NextTypeId, SceneObjectTypeId::CarpentersBench2);
  // The row of 50001 carries "nl" but no "pl". Its previous type stays empty even after the cache
  // step, although 50040 names it as its own previous one.
  EXPECT_FALSE(bench->PreviousTypeId);
  EXPECT_EQ(bench->InventoryRepresentationId, 3001);
  EXPECT_EQ(LocalizedText::ToText(bench->DescriptionInfo->Name), "bench-name");
  EXPECT_EQ(LocalizedText::ToText(bench->DescriptionInfo->Description), "bench-text");
  EXPECT_EQ(bench->StorageInfo->StorageTypeId, 7);
  const auto& saleable = *bench->SaleableInfo;
  ASSERT_EQ(saleable.IngredientsInfo->Ingredients->size(), 1u);
  EXPECT_EQ((*saleable.IngredientsInfo->Ingredients)[0].ItemTypeId, 11);
  EXPECT_EQ((*saleable.IngredientsInfo->Ingredients)[0].Count, 2);
  EXPECT_EQ((*saleable.UpgradeInfo->IngredientsInfo->Ingredients)[0].Count, 3);
  // Durations are stored in ticks of 100 nanoseconds: 3000000000 / 10000000 = 300 seconds, or five
  // minutes. The number is above 2147483647, so it does not fit a signed 32-bit integer.
  EXPECT_EQ(saleable.UpgradeInfo->Duration, base::TimeSpan::FromMinutes(5));
  EXPECT_EQ(saleable.UpgradeInfo->CrystalsPrice, 12.5);
  EXPECT_EQ(saleable.Experience, 40);
  // The row lists the floors it may stand on, 200002 and 200025. A floor outside that list, such
  // as RushFloor, is refused.
  EXPECT_TRUE(bench->PlaceRequirementsInfo->CanBePlacedOn(SceneObjectTypeId::ClayFloor));
  EXPECT_FALSE(bench->PlaceRequirementsInfo->CanBePlacedOn(SceneObjectTypeId::RushFloor));
  EXPECT_EQ(bench->PlaceRequirementsInfo->MaxCount, 2);
  EXPECT_EQ(bench->PhysicsInfo->Radius, 1.5);
  EXPECT_EQ(bench->PhysicsInfo->Width, 2);
  EXPECT_EQ(bench->PhysicsInfo->Height, 3);
  // Flags are written as numbers in this JSON. The "l":1 of the physics part reads as true, as
  // does the "a":1 of the row that CanBeRemoved checks below.
  EXPECT_TRUE(bench->PhysicsInfo->IsInteractable);
  EXPECT_EQ(bench->BuildingInfo->BattleParameters->MaxHealth, 300);
  EXPECT_EQ(bench->BuildingInfo->BattleParameters->Attack, 4);
  EXPECT_EQ(bench->BuildingInfo->TimeDestroyingSeconds, 2.5);
  EXPECT_EQ(bench->BuildingInfo->ExperienceForDestroy, 15);
  EXPECT_EQ(bench->BuildingInfo->BenchInfo->CraftingTimeAcceleration, 0.25);
  EXPECT_TRUE(bench->CanBeRemoved);

  const auto mob = section->Object(SceneObjectTypeId::Hog);
  // Both the row and its mob part have to exist before the reference below is bound, because that
  // line dereferences MobInfo.
  ASSERT_TRUE(mob && mob->MobInfo);
  const MobTypeInfo& m = *mob->MobInfo;
  EXPECT_EQ(m.PrototypeId, SceneObjectTypeId::Hog);
  // Enumerations arrive as their numbers: "b":3 has to become Agressive and "a":2 Ranged.
  // Renumbering either enumeration would change what existing data means.
  EXPECT_EQ(m.Behaviour, ActorBehaviourType::Agressive);
  EXPECT_EQ(m.AttackType, NpcAttackType::Ranged);
  EXPECT_EQ(m.MovementZone, 5);
  EXPECT_EQ(m.VisionZone, 6);
  EXPECT_EQ(m.SneakingVisionZone, 3);
  EXPECT_EQ(m.Confidence, 0.7);
  // The corpse is linked by id alone: "ct":25002 names the row that holds the "c" part further
  // down the section.
  EXPECT_EQ(m.CorpseTypeId, SceneObjectTypeId::HogCorpse);
  EXPECT_EQ(m.TimeDyingSeconds, 4.5);
  EXPECT_EQ(m.ExperienceForKill, 10);
  // The nineteen battle numbers, in their declaration order.
  const BattleTypeParameters& p = *m.BattleParameters;
  // This array and the expected one are matched by position, so a new battle number goes into the
  // same place in both. The loop's bound comes from the expected array alone, so the two must stay
  // equally long.
  const double numbers[] = {p.MaxHealth,          p.MovementSpeed,
                            p.MovementSpeedBoost, p.SneakingSpeed,
                            p.SneakingSpeedBoost, p.Attack,
                            p.SneakAttack,        p.WallsAttack,
                            p.AttackRange,        p.AttackPeriodSec,
                            p.AttackHitPeriodSec, p.AttackEndPeriodSec,
                            p.MinDamage,          p.Armor,
                            p.DamageResistance,   p.Accuracy,
                            p.CriticalHitChance,  p.CriticalHitMultiplier,
                            p.CursePerHit};
  const double expected[] = {120, 1.5, 0.1, 0.5, 0.2, 6,   9,   3,   1.2, 2,
                             0.5, 0.7, 1,   4,   0.5, 0.9, 0.1, 1.5, 0.01};
  // Streaming the index tells which of the numbers differs when a comparison fails, since the loop
  // body looks the same for all of them.
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(numbers[i], expected[i]) << i;

  const auto resource = section->Object(SceneObjectTypeId::PineTreeSmall);
  ASSERT_TRUE(resource && resource->IsMiningResource());
  const MiningTypeInfo& mining = *resource->ResourceInfo->MiningInfo;
  // The tools are the keys of the "c" table, {"501":2,"502":3}. Tool 502 is found there and 503 is
  // not. The keys are JSON strings that have to be read as integers for the lookup by 502 to work.
  EXPECT_TRUE(mining.CanBeMinedWith(502));
  EXPECT_FALSE(mining.CanBeMinedWith(503));
  EXPECT_EQ(mining.Chops[502], 3);
  EXPECT_EQ(mining.LootCoefficients[601], 0.5);
  EXPECT_EQ(mining.TotalChopsCount, 5);
  EXPECT_EQ(mining.TimeDropSeconds, 1.5);
  EXPECT_EQ(resource->ResourceInfo->Loot[701]->Count, 2);
  EXPECT_EQ(resource->ResourceInfo->Loot[701]->Chance, 0.25);
  EXPECT_EQ(resource->ResourceInfo->Experience, 3.5);
  const auto rush = section->Object(SceneObjectTypeId::Rush);
  // The Rush row has a resource part with an empty loot table and no "m" part inside it. That
  // makes it a resource that cannot be mined, so code that reads MiningInfo has to ask
  // IsMiningResource and not just IsResource.
  EXPECT_TRUE(rush->IsResource());
  EXPECT_FALSE(rush->IsMiningResource());

  const auto treasure = section->Object(SceneObjectTypeId::Mews);
  EXPECT_EQ(treasure->TreasureInfo->OpeningTimeSeconds, 30);
  // The key list is optional, so its presence is asserted before its size is read.
  ASSERT_TRUE(treasure->TreasureInfo->RequiredKeys.has_value());
  ASSERT_EQ(treasure->TreasureInfo->RequiredKeys->size(), 1u);
  EXPECT_EQ((*treasure->TreasureInfo->RequiredKeys)[0].TypeId, 801);
  EXPECT_EQ((*treasure->TreasureInfo->RequiredKeys)[0].Count, 1);

  const auto trader = section->Object(SceneObjectTypeId::Witch);
  const TraderTypeInfo& t = *trader->TraderInfo;
  EXPECT_EQ(t.MaxPacks, 3);
  EXPECT_EQ(t.MaxMocks, 2);
  ASSERT_EQ(t.Packs.size(), 1u);
  EXPECT_EQ(t.Packs[0].TypeId, 901);
  EXPECT_EQ(t.Packs[0].Count, 1);
  EXPECT_EQ(t.Packs[0].Size, 5);
  EXPECT_EQ(t.Packs[0].Tokens, 20);
  // In ticks, 36000000000 / 10000000 = 3600 seconds, which is one hour.
  EXPECT_EQ(t.Packs[0].Duration, base::TimeSpan::FromHours(1));
  ASSERT_EQ(t.Mocks.size(), 1u);
  EXPECT_EQ(t.Mocks[0].TypeId, 902);
  EXPECT_EQ(t.Mocks[0].Count, 4);

  const auto giver = section->Object(SceneObjectTypeId::FrogOpen);
  ASSERT_TRUE(giver->QuestGiver && giver->QuestGiver->Quests);
  ASSERT_EQ(giver->QuestGiver->Quests->size(), 2u);
  // The quests are listed as 7 and then 9, so finding 9 at index 1 shows that the list keeps its
  // JSON order.
  EXPECT_EQ((*giver->QuestGiver->Quests)[1].TypeId, 9);
  EXPECT_EQ(section->Object(SceneObjectTypeId::ThiefsTable)->ThiefsTableInfo->SpeedBonusCoef, 0.15);
  EXPECT_TRUE(section->Object(SceneObjectTypeId::RushWalls)
                  ->BuildingInfo->FacadePartInfo->WallInfo->IsDoor);
  EXPECT_EQ(section->Object(SceneObjectTypeId::WolfTrap)->BuildingInfo->TrapInfo->AttacksCount, 3);
  // The two chest rows point at each other: 400003 names 100070 as its PvP form, and 100070 names
  // 400003 as its ordinary one. Both directions are stored in the data, so an edit to one row
  // needs the matching edit in the other.
  EXPECT_EQ(
      section->Object(SceneObjectTypeId::SmallChest)->BuildingInfo->ChestInfo->PvpRepresentation,
      SceneObjectTypeId::SmallChestPvPLootbox);
  EXPECT_EQ(section->Object(SceneObjectTypeId::SmallChestPvPLootbox)
                ->BuildingInfo->PvpChestInfo->NonPvpRepresentation,
            SceneObjectTypeId::SmallChest);
  const auto recycler = section->Object(SceneObjectTypeId::RefinedMeltingFurnace);
  EXPECT_EQ(recycler->BuildingInfo->RecyclerInfo->OffersCount, 3);
  EXPECT_EQ(recycler->BuildingInfo->RecyclerInfo->SpeedAcceleration, 0.5);
  const auto spawner = section->Object(SceneObjectTypeId::GoblinBossSpawner);
  // Mob type 37 has no row in this section. The spawner keeps the bare id, and caching does not
  // demand that the id can be resolved.
  EXPECT_EQ(spawner->BuildingInfo->SpawnerInfo->MobTypeId, SceneObjectTypeId::GoblinBoss);
  EXPECT_EQ(spawner->BuildingInfo->SpawnerInfo->ChargesCount, 4);
  EXPECT_EQ(
      section->Object(SceneObjectTypeId::CarpentersBench2)->BuildingInfo->StableInfo->TransportId,
      TransportTypeId::Horse);

  const auto dungeon = section->Scene(SceneTypeId::DungeonD1);
  ASSERT_TRUE(dungeon && dungeon->Effects);
  ASSERT_EQ(dungeon->Effects->All.size(), 1u);
  EXPECT_EQ(dungeon->Effects->All[0].TypeId, 3);
  EXPECT_EQ(dungeon->Effects->All[0].Power, 0.5);
  EXPECT_EQ(LocalizedText::ToText(dungeon->Name), "dungeon-name");
  EXPECT_EQ(LocalizedText::ToText(dungeon->Description), "dungeon-text");
  EXPECT_EQ(dungeon->TipsPoolId, "dungeon");
  // The row of 700 has no "e" key. Its effects are absent as a whole, not an empty list, so a
  // reader has to test Effects before going through All.
  EXPECT_FALSE(section->Scene(SceneTypeId::Homebase)->Effects);

  // Pools are found by a text id. The "lt" of a scene row holds the same text, "dungeon", which is
  // how a scene leads to its tips. A text without a pool, as for Tower, gives an empty result.
  const auto pool = section->LoadingTipPool(SceneTipPoolId::Dungeon);
  ASSERT_TRUE(pool);
  ASSERT_EQ(pool->Tips.size(), 1u);
  EXPECT_EQ(pool->Tips[0]->Id, SceneTipId::DungeonsGeneralAndLoot);
  EXPECT_EQ(ToString(pool->Tips[0]->Id), "DungeonsGeneralAndLoot");
  EXPECT_EQ(LocalizedText::ToText(pool->Tips[0]->Title), "tip-title");
  EXPECT_EQ(LocalizedText::ToText(pool->Tips[0]->Description), "tip-text");
  EXPECT_FALSE(section->LoadingTipPool(SceneTipPoolId::Tower));

  const auto& rates = section->SceneRates;
  // The "d" table is keyed by the number of the rate type: "0" is Difficulty, "1" is Wood and "4"
  // is Loot. The scene rates tests below rely on these same thresholds and weights.
  EXPECT_EQ(rates.Rates[SceneRateType::Difficulty]->Values, (std::vector<int32_t>{10, 50, 200}));
  // StaticWeights is optional and is dereferenced here because the Difficulty entry carries an "r"
  // table. The entries for "1" and "4" have none.
  EXPECT_EQ((*rates.Rates[SceneRateType::Difficulty]->StaticWeights)[SceneTypeId::Homebase], 4);
  EXPECT_EQ(rates.Rates[SceneRateType::Wood]->SceneObjectWeights[SceneObjectTypeId::PineTreeSmall],
            3);
  EXPECT_EQ(rates.LootSceneRates[SceneTypeId::DungeonD1]->Rates[SceneObjectTypeId::Mews], 7);
  EXPECT_EQ(rates.Npc[SceneTypeId::DungeonD1], (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(rates.Items[SceneTypeId::DungeonD1], (std::vector<int32_t>{801}));

  EXPECT_EQ(section->MaxInteractionDistance, 3.5);
  EXPECT_EQ(section->MinUpgradeCrystals, 2);
  // In ticks, 144000000000 / 10000000 = 14400 seconds, which is four hours.
  EXPECT_EQ(section->BedRefreshDuration, base::TimeSpan::FromHours(4));
  EXPECT_EQ(section->BedUseTimeSeconds, 30);
  EXPECT_EQ(section->MinChestNameLength, 3);
  EXPECT_EQ(section->MaxChestNameLength, 20);
  EXPECT_EQ(section->RequiredBuildingForFacadeParts, SceneObjectTypeId::CarpentersBench);
}

TEST(StaticSceneSectionTest, TheSectionComesBackFromItsOwnJsonUnchanged) {
  // The static data cache writes the section it read and reads it back.
  const auto section = ReadSection(kSection);
  // The section is written before any cache step has run on it, so the text comes purely from what
  // was read.
  const std::string written = json::ToJsonStr(*section);
  const auto again = ReadSection(written);
  ASSERT_TRUE(again);
  // Two written texts are compared, not a written one with kSection, whose line breaks and
  // indentation would differ anyway. A key that is read but not written would be absent from both
  // texts, so this equality does not show such a loss.
  EXPECT_EQ(json::ToJsonStr(*again), written);
  // Caching the second copy shows that the required lists survived the trip, as the step throws
  // when one is missing. The spawner check then reaches a part nested two levels deep in its row.
  again->Cache();
  EXPECT_TRUE(again->Object(SceneObjectTypeId::GoblinBossSpawner)->IsSpawner());
}

// Each of the 22 rows is asked all 22 predicates, so a predicate that answers true for a foreign
// row fails as surely as one that misses its own. Several rows hold an empty part, such as "c":{},
// which shows that a part counts by being present and not by its content.
TEST(StaticSceneSectionTest, EachPredicateAnswersForTheRowWithItsPart) {
  const auto section = CachedSection();
  using Predicate = bool (SceneObjectType::*)() const noexcept;
  // The noexcept is part of the pointer's type, so a predicate declared without it would not
  // compile in this table. The name stands beside the pointer because it is what the rows below
  // are matched by.
  const struct {
    const char* name;
    Predicate predicate;
  } predicates[] = {
      {"IsResource", &SceneObjectType::IsResource},
      {"IsMiningResource", &SceneObjectType::IsMiningResource},
      {"IsTreasure", &SceneObjectType::IsTreasure},
      {"IsMob", &SceneObjectType::IsMob},
      {"IsCorpse", &SceneObjectType::IsCorpse},
      {"IsPlayer", &SceneObjectType::IsPlayer},
      {"IsBuilding", &SceneObjectType::IsBuilding},
      {"IsDecor", &SceneObjectType::IsDecor},
      {"IsTrader", &SceneObjectType::IsTrader},
      {"IsPortal", &SceneObjectType::IsPortal},
      {"IsQuestGiver", &SceneObjectType::IsQuestGiver},
      {"IsFurniture", &SceneObjectType::IsFurniture},
      {"IsThiefsTable", &SceneObjectType::IsThiefsTable},
      {"IsBench", &SceneObjectType::IsBench},
      {"IsChest", &SceneObjectType::IsChest},
      {"IsFacadePart", &SceneObjectType::IsFacadePart},
      {"IsTrap", &SceneObjectType::IsTrap},
      {"IsIterativeWorkstation", &SceneObjectType::IsIterativeWorkstation},
      {"IsRecycler", &SceneObjectType::IsRecycler},
      {"IsSpawner", &SceneObjectType::IsSpawner},
      {"IsPvpChest", &SceneObjectType::IsPvpChest},
      {"IsStable", &SceneObjectType::IsStable},
  };
  using Id = SceneObjectTypeId;
  // The names listed for a row are the full set of predicates that may answer true; any other is
  // expected to be false. A name misspelt here matches no predicate, so the real one is expected
  // to be false and the row fails.
  const struct {
    Id id;
    std::vector<std::string> trueOnes;
  } rows[] = {
      {Id::PineTreeSmall, {"IsResource", "IsMiningResource"}},
      {Id::Rush, {"IsResource"}},
      {Id::Mews, {"IsTreasure"}},
      {Id::Hog, {"IsMob"}},
      {Id::HogCorpse, {"IsCorpse"}},
      {Id::Player, {"IsPlayer"}},
      {Id::CarpentersBench, {"IsBuilding", "IsBench"}},
      // A bench that is also a stable has both sub-parts.
      {Id::CarpentersBench2, {"IsBuilding", "IsBench", "IsStable"}},
      {Id::Bed, {"IsDecor"}},
      {Id::BedDecor, {"IsFurniture"}},
      {Id::Witch, {"IsTrader"}},
      {Id::CaveEntrance, {"IsPortal"}},
      {Id::FrogOpen, {"IsQuestGiver"}},
      {Id::ThiefsTable, {"IsThiefsTable"}},
      {Id::RushWalls, {"IsBuilding", "IsFacadePart"}},
      {Id::WoodenFloor, {"IsBuilding", "IsFacadePart"}},
      {Id::WolfTrap, {"IsBuilding", "IsTrap"}},
      {Id::SmallChest, {"IsBuilding", "IsChest"}},
      {Id::SmallChestPvPLootbox, {"IsBuilding", "IsPvpChest"}},
      {Id::TilledField, {"IsBuilding", "IsIterativeWorkstation"}},
      {Id::RefinedMeltingFurnace, {"IsBuilding", "IsRecycler"}},
      {Id::GoblinBossSpawner, {"IsBuilding", "IsSpawner"}},
  };
  for (const auto& row : rows) {
    const auto type = section->Object(row.id);
    // A missing row ends the whole test here, with its id in the message, before the calls below
    // can dereference an empty result.
    ASSERT_TRUE(type) << ToString(row.id);
    for (const auto& p : predicates) {
      const bool expected =
          std::find(row.trueOnes.begin(), row.trueOnes.end(), p.name) != row.trueOnes.end();
      // The inner parentheses are required, because a call binds tighter than the .* operator and
      // the member has to be selected first.
      EXPECT_EQ(((*type).*p.predicate)(), expected) << ToString(row.id) << " " << p.name;
    }
  }
  // The parts answer for themselves the same way.
  const auto wall = section->Object(SceneObjectTypeId::RushWalls)->BuildingInfo->FacadePartInfo;
  // A facade part is a wall or a floor by the sub-part it holds: 200005 has "w" and 200002 has
  // "f". The checks run both ways so that neither answer can simply be true for any facade part.
  EXPECT_TRUE(wall->IsWall());
  EXPECT_FALSE(wall->IsFloor());
  const auto floor = section->Object(SceneObjectTypeId::WoodenFloor)->BuildingInfo->FacadePartInfo;
  EXPECT_TRUE(floor->IsFloor());
  EXPECT_FALSE(floor->IsWall());
}

// The data lists type 1 with the levels 3, 1, 2 and puts a type 2 entry before the last of them.
// The cache step therefore has to gather the entries by type and sort them, not rely on their
// order.
TEST(StaticSceneSectionTest, DevelopmentLevelsComeBackInLevelOrderPerType) {
  const auto section = CachedSection();
  const auto* technology = section->Development(SceneDevelopmentTypeId::Technology);
  ASSERT_TRUE(technology);
  std::vector<int32_t> levels;
  for (const auto& info : *technology) levels.push_back(info->Level);
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3}));
  // Index 2 holds level 3, which comes first in the JSON. Its requirements have to move with it
  // when the levels are sorted.
  EXPECT_EQ((*technology)[2]->Requirements[0].Objects,
            (std::vector<SceneObjectTypeId>{SceneObjectTypeId::CarpentersBench,
                                            SceneObjectTypeId::CarpentersBench2}));
  EXPECT_EQ((*technology)[2]->Requirements[0].Count, 1);
  ASSERT_TRUE(section->Development(SceneDevelopmentTypeId::Protection));
  EXPECT_EQ(section->Development(SceneDevelopmentTypeId::Protection)->size(), 1u);
  // A type without entries gives null, not an empty list, so callers have to test the pointer
  // before they go through it.
  EXPECT_FALSE(section->Development(static_cast<SceneDevelopmentTypeId>(3)));
}

TEST(StaticSceneSectionTest, OnlyAMissingObjectWarnsAndItsWarningNamesTheIdOrItsNumber) {
  const auto section = CachedSection();
  // The capture starts after the section is cached, so what it holds comes from the lookups below.
  test_support::LogCapture logs;

  EXPECT_FALSE(section->Object(SceneObjectTypeId::Dragon));
  // The number has no name in the enumeration, so the warning falls back to the digits. The line
  // above covers an id that has a name but no row.
  EXPECT_FALSE(section->Object(static_cast<SceneObjectTypeId>(123456)));
  // An empty id is a normal question with an empty answer. It is not a missing row and must not
  // add a warning.
  EXPECT_FALSE(section->Object(std::optional<SceneObjectTypeId>()));
  EXPECT_FALSE(section->Scene(SceneTypeId::Tower));
  EXPECT_FALSE(section->Group(ScenesGroupTypeId::Adventure1Main));
  EXPECT_FALSE(section->Development(static_cast<SceneDevelopmentTypeId>(9)));
  EXPECT_FALSE(section->LoadingTipPool("nowhere"));
  SceneObject object;
  object.TypeId = SceneObjectTypeId::Hog;
  // Passing a scene object looks its row up by TypeId and arrives at the same row as asking for
  // the id directly.
  EXPECT_EQ(section->Object(object), section->Object(SceneObjectTypeId::Hog));

  std::vector<std::string> warnings;
  for (const auto& log : logs.Logs()) {
    if (log.Level == LoggingLevel::Warn) warnings.push_back(log.Message);
  }
  // Comparing the whole list proves more than searching it would: the two object lookups warn once
  // each and in order, and the scene, group, development and tip pool lookups above do not warn at
  // all.
  EXPECT_EQ(warnings, (std::vector<std::string>{"Did not find object 'Dragon'.",
                                                "Did not find object '123456'."}));
}

TEST(StaticSceneSectionTest, TheCacheStepFailsOnARepeatedIdOrAMissingListButNotAMissingGroupList) {
  // Each text has a single defect and leaves its other required lists empty, so the message can
  // come from one cause. In the 'Scenes' case another id stands between the two equal ones, so
  // comparing neighbours would not be enough to find the repeat.
  const struct {
    const char* text;
    const char* message;
  } failing[] = {
      {R"({"s":[{"i":2},{"i":2}],"t":[],"v":[],"b":[]})",
       "Static scene data list 'Objects' holds the id 'Hog' twice."},
      {R"({"s":[],"t":[{"i":700},{"i":1},{"i":700}],"v":[],"b":[]})",
       "Static scene data list 'Scenes' holds the id 'Homebase' twice."},
      {R"({"s":[],"t":[],"v":[],"b":[{"i":"tower"},{"i":"tower"}]})",
       "Static scene data list 'TipPools' holds the id 'tower' twice."},
      {R"({"s":[],"t":[],"v":[],"b":[],"r":[{"i":500},{"i":500}]})",
       "Static scene data list 'Groups' holds the id 'DungeonD1' twice."},
      {R"({"t":[],"v":[],"b":[]})", "Static scene data has no list 'Objects'."},
      {R"({"s":[],"v":[],"b":[]})", "Static scene data has no list 'Scenes'."},
      {R"({"s":[],"t":[],"b":[]})", "Static scene data has no list 'DevelopmentInfos'."},
      {R"({"s":[],"t":[],"v":[]})", "Static scene data has no list 'TipPools'."},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c.text);
    auto section = ReadSection(c.text);
    // Reading has to succeed even for these texts. A repeated id or a missing list is reported by
    // the cache step, not by the parser.
    ASSERT_TRUE(section);
    try {
      section->Cache();
      // This is reached when Cache returns normally. Without it a step that wrongly succeeds would
      // pass through the try block unnoticed.
      ADD_FAILURE() << "cached";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // A failed step leaves no half-built lookups behind.
    EXPECT_THROW((void)section->Scene(SceneTypeId::Homebase), base::InvalidOperationException);
  }

  // Without a group list the section caches, and no group is found.
  auto noGroups = ReadSection(R"({"s":[],"t":[],"v":[],"b":[]})");
  // The "r" key is absent here, as in seven of the failing texts above. Since the step completes,
  // the lookup that follows answers with an empty result where an uncached section would throw.
  noGroups->Cache();
  EXPECT_FALSE(noGroups->Group(ScenesGroupTypeId::DungeonD1));
}

// The rows asked for do exist in kSection. The exception keeps a forgotten Cache call from looking
// like missing data, which a lookup reports with an empty result.
TEST(StaticSceneSectionTest, ALookupBeforeTheCacheStepFails) {
  const auto section = ReadSection(kSection);
  EXPECT_THROW((void)section->Object(SceneObjectTypeId::Hog), base::InvalidOperationException);
  EXPECT_THROW((void)section->Group(ScenesGroupTypeId::DungeonD1), base::InvalidOperationException);
}

TEST(StaticSceneSectionTest, GroupTypesFindTheirNodesEntrancesAndTransitions) {
  const auto section = CachedSection();
  const auto group = section->Group(ScenesGroupTypeId::DungeonD1);
  ASSERT_TRUE(group);

  // Node I names DungeonD1 without being an entrance; node II is its entrance.
  const auto entrance = group->EntranceOf(SceneTypeId::DungeonD1);
  ASSERT_TRUE(entrance);
  EXPECT_EQ(entrance->Id, ScenesGroupNodeId::II);
  EXPECT_TRUE(group->HasEntranceOf(SceneTypeId::DungeonD1));
  // Node III does name DungeonD2, but its row has no "e" key, and a missing flag counts as not
  // being an entrance.
  EXPECT_FALSE(group->HasEntranceOf(SceneTypeId::DungeonD2));
  EXPECT_FALSE(group->EntranceOf(SceneTypeId::DungeonD2));
  // Two nodes name this scene, and the lookup by scene gives the first of them without regard to
  // the entrance flag. Code that needs the way into a scene has to use EntranceOf, which gives
  // node II here.
  EXPECT_EQ(group->Node(SceneTypeId::DungeonD1)->Id, ScenesGroupNodeId::I);
  EXPECT_EQ(group->Node(SceneTypeId::DungeonD2)->Id, ScenesGroupNodeId::III);
  // A lookup by scene may come back empty, whereas a lookup by node id returns a reference and
  // throws when there is no such node, as the try block below checks.
  EXPECT_FALSE(group->Node(SceneTypeId::Tower));
  EXPECT_EQ(group->Node(ScenesGroupNodeId::III).SceneId, SceneTypeId::DungeonD2);

  // Transitions are keyed by the object that triggers them. In node II the key "500002" is
  // DungeonEntrance, and its "n":2 leads to node III, because node numbers start at 0 for node I.
  const ScenesGroupTransition& transition =
      group->Node(ScenesGroupNodeId::II).Transition(SceneObjectTypeId::DungeonEntrance);
  EXPECT_EQ(transition.NodeId, ScenesGroupNodeId::III);
  EXPECT_EQ(transition.ObjectId, SceneObjectTypeId::DungeonEntrance);

  try {
    (void)group->Node(ScenesGroupNodeId::IV);
    ADD_FAILURE() << "node IV found";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    // The message names both the node and the group, so the text is enough to find the faulty
    // reference in the data.
    EXPECT_STREQ(e.what(), "Node with id 'IV' was not found in 'DungeonD1'.");
  }
  try {
    (void)group->Node(ScenesGroupNodeId::I).Transition(SceneObjectTypeId::CaveExit);
    ADD_FAILURE() << "transition found";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_STREQ(e.what(), "Transition with id 'CaveExit' was not found in node 'I'.");
  }
}

TEST(StaticSceneSectionTest, TheLevelWalksRunNearestFirstAndEndQuietlyOrAfterOneWarning) {
  // The rows form one chain, 50027 to 50031 to 50032, and a separate row 50033 whose next level,
  // 50034, has no row.
  auto section = ReadSection(R"({"s":[
      {"i":50027,"nl":50031},{"i":50031,"pl":50027,"nl":50032},{"i":50032,"pl":50031},
      {"i":50033,"nl":50034}],"t":[],"v":[],"b":[]})");
  section->Cache();
  // Collects the ids in the order the sequence yields them, so the comparisons below check order
  // as well as content.
  const auto ids = [](const auto& rows) {
    std::vector<SceneObjectTypeId> out;
    for (const auto& row : rows) out.push_back(row->Id);
    return out;
  };
  using Id = SceneObjectTypeId;
  // The walk leaves out the type it starts from and begins with the nearest upgrade.
  EXPECT_EQ(ids(section->GetNextLevels(Id::Campfire)),
            (std::vector<Id>{Id::Campfire2, Id::Campfire3}));
  EXPECT_EQ(ids(section->PreviousLevels(Id::Campfire3)),
            (std::vector<Id>{Id::Campfire2, Id::Campfire}));
  // GetPreviousLevels gives the same rows as PreviousLevels in the opposite order, the furthest
  // one first. The two names are easily confused, and swapping them reverses the result.
  EXPECT_EQ(ids(section->GetPreviousLevels(Id::Campfire3)),
            (std::vector<Id>{Id::Campfire, Id::Campfire2}));

  test_support::LogCapture logs;
  // The chain's last row has no next link and its first row no previous one. Reaching such an end
  // is normal, so the walk is empty and the warning count stays at zero.
  EXPECT_TRUE(ids(section->GetNextLevels(Id::Campfire3)).empty());
  EXPECT_TRUE(ids(section->PreviousLevels(Id::Campfire)).empty());
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 0u);
  // A type missing from the table: nothing, after one warning.
  EXPECT_TRUE(ids(section->GetNextLevels(Id::Campfire10)).empty());
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 1u);
  // A link to a missing row ends the walk after the warning.
  EXPECT_TRUE(ids(section->GetNextLevels(Id::Campfire4)).empty());
  // The starting row Campfire4 exists, so the warning names the target of its link, Campfire5, and
  // not the type the walk was asked about.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "Did not find object 'Campfire5'."));

  // Each walk of one sequence starts afresh.
  const auto walk = section->GetNextLevels(Id::Campfire);
  // The sequence is held and read twice. One that could be consumed just once would give its rows
  // to one of the reads and nothing to the other.
  EXPECT_EQ(ids(walk), ids(walk));
}

TEST(StaticSceneSectionTest, ALevelChainThatComesBackStopsBeforeRepeatingARow) {
  // Campfire → Campfire2 → Campfire3 → Campfire2: the server's tables should never hold this.
  auto section = ReadSection(R"({"s":[
      {"i":50027,"nl":50031},{"i":50031,"nl":50032,"pl":50032},{"i":50032,"nl":50031,"pl":50031}],
      "t":[],"v":[],"b":[]})");
  // Caching accepts the looped links, so it is the walks that have to notice the loop. Without
  // that the for statements below would never end.
  section->Cache();
  test_support::LogCapture logs;
  std::vector<SceneObjectTypeId> next;
  for (const auto& row : section->GetNextLevels(SceneObjectTypeId::Campfire)) {
    next.push_back(row->Id);
  }
  // From Campfire the walk yields Campfire2 and Campfire3, then meets Campfire2 again and stops.
  // The stretch before the loop and one full round of it are kept.
  EXPECT_EQ(next, (std::vector<SceneObjectTypeId>{SceneObjectTypeId::Campfire2,
                                                  SceneObjectTypeId::Campfire3}));
  // A row whose chain comes back to itself is not its own level.
  std::vector<SceneObjectTypeId> previous;
  for (const auto& row : section->PreviousLevels(SceneObjectTypeId::Campfire2)) {
    previous.push_back(row->Id);
  }
  // Campfire2 leads back to Campfire3, whose previous link is Campfire2 again. The starting type
  // therefore has to count as visited although the walk does not yield it.
  EXPECT_EQ(previous, (std::vector<SceneObjectTypeId>{SceneObjectTypeId::Campfire3}));
  // Both chains close on Campfire2, so an error from either walk satisfies this check.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "comes back to 'Campfire2'"));
}

TEST(StaticSceneSectionTest, TemplatesWithTheSameTextsHashAlikeAndSwappedTextsDoNot) {
  const auto make = [](const char* file, const char* map) {
    SceneTemplate t;
    t.FileId = file;
    t.MapId = map;
    return t;
  };
  // The two templates are separate objects with equal texts, so the hash has to depend on the
  // content and not on the instance.
  EXPECT_EQ(make("forest", "north").CalcHash(), make("forest", "north").CalcHash());
  // The hash has to take the order of its fields into account. A plain sum or exclusive or of the
  // two text hashes would be the same after the swap.
  EXPECT_NE(make("forest", "north").CalcHash(), make("north", "forest").CalcHash());
  const auto read = json::FromJsonStr<SceneTemplate>(R"({"i":"forest","m":"north"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->FileId, "forest");
  EXPECT_EQ(read->MapId, "north");
}

// Scenes for the rates: objects with a mob part and a given health, or of a given type.
class SceneRatesTest : public ::testing::Test {
 protected:
  std::shared_ptr<SceneObject> Add(SceneObjectTypeId typeId) {
    auto object = std::make_shared<SceneObject>();
    // Ids run from 1 by the current count, so the first object gets 1 and the second 2. They stay
    // unique because the fixture never removes an object.
    object->Id = static_cast<int32_t>(_scene->SceneObjects->Count()) + 1;
    object->TypeId = typeId;
    _scene->SceneObjects->Add(object->Id, object);
    return object;
  }
  // Health is set on the object's own battle parameters, not on the type row, whose maximum is
  // 120. The difficulty rate is expected to follow this value.
  void AddMob(double health) {
    auto mob = Add(SceneObjectTypeId::Hog);
    mob->MobInfo = std::make_shared<MobObjectInfo>();
    mob->MobInfo->BattleParameters = std::make_shared<BattleObjectParameters>();
    mob->MobInfo->BattleParameters->Health = health;
  }
  // The type is a parameter so that a test can add a closed treasure whose type has no weight.
  // Calling Add alone gives an object of a treasure type without the treasure part.
  void AddTreasure(SceneObjectTypeId typeId, bool opened) {
    auto treasure = Add(typeId);
    treasure->TreasureInfo = std::make_shared<TreasureObjectInfo>();
    treasure->TreasureInfo->IsOpened = opened;
  }
  // Retypes the one shared scene and returns the one wrapper around it. An earlier result
  // therefore changes too, so the reference should be used at once. The objects added so far stay
  // in place.
  const SpSceneWrapper& Scene(SceneTypeId typeId) {
    _scene->TypeId = typeId;
    return _wrapper;
  }

  // Members are initialised in the order they are declared, and the ones below depend on it:
  // _rates refers into _data, and _wrapper takes _model and _scene. The section is put in place
  // before BuildCaches so that the step covers it.
  std::shared_ptr<StaticData> _data = [] {
    auto data = std::make_shared<StaticData>();
    data->UserScene = *ReadSection(kSection);
    data->BuildCaches();
    return data;
  }();
  const StaticSceneRatesData& _rates = _data->UserScene->SceneRates;
  // The type is written as game::Scene because inside this class the plain name Scene means the
  // method above. The object table starts out absent, and without the emplace the first Add would
  // have nothing to count.
  std::shared_ptr<game::Scene> _scene = [] {
    auto scene = std::make_shared<game::Scene>();
    scene->SceneObjects.emplace();
    return scene;
  }();
  test::FakeGameplayModel _model;
  SpSceneWrapper _wrapper{_model, 7, nullptr, nullptr, _scene, SceneKind::Pve};
};

TEST_F(SceneRatesTest, ARateIsTheFirstThresholdAtLeastTheWeightElseTheLastIndex) {
  SceneRate rate;
  rate.Values = {10, 50, 200};
  // The pairs are weight and expected rate. A weight equal to a threshold still belongs to it, so
  // 50 gives 1 and 11 is the first weight past 10. Above 200 no threshold fits, and the last
  // index, 2, is used.
  const int32_t cases[][2] = {{-5, 0}, {0, 0}, {10, 0}, {11, 1}, {50, 1}, {200, 2}, {201, 2}};
  for (const auto& c : cases) EXPECT_EQ(rate.GetRate(c[0]), c[1]) << c[0];
  // With no thresholds the last index is the count less one, which is -1. A caller cannot use the
  // rate as an index without checking for this.
  EXPECT_EQ(SceneRate().GetRate(0), -1);
}

TEST_F(SceneRatesTest, DifficultySumsEachMobsTruncatedHealthUnlessTheTypeHasAFixedRate) {
  // The fractions are chosen to tell the two ways of rounding apart: 10.9 + 0.5 is 11.4, so
  // truncating the sum would give 11, while truncating per mob gives 10.
  AddMob(10.9);
  AddMob(0.5);
  Add(SceneObjectTypeId::PineTreeSmall);
  // 10 + 0 weighs 10, the first threshold: rate 0 (11 would be rate 1).
  EXPECT_EQ(_rates.GetRate(SceneRateType::Difficulty, Scene(SceneTypeId::DungeonD1), *_data), 0);
  // This mob adds 1 after truncation, and 10 + 0 + 1 = 11 passes the threshold of 10 and falls
  // under 50, which is rate 1.
  AddMob(1.2);
  EXPECT_EQ(_rates.GetRate(SceneRateType::Difficulty, Scene(SceneTypeId::DungeonD1), *_data), 1);
  // The home base's fixed 4 is the rate itself, beyond the last index, whatever the mobs.
  EXPECT_EQ(_rates.GetRate(SceneRateType::Difficulty, Scene(SceneTypeId::Homebase), *_data), 4);
}

TEST_F(SceneRatesTest, ResourcesSumTheWeightsOfTheObjectTypesEachRateTypeByItsOwnTable) {
  // An empty scene weighs 0, and the first Wood threshold is 0, so the rate is 0.
  EXPECT_EQ(_rates.GetRate(SceneRateType::Wood, Scene(SceneTypeId::DungeonD1), *_data), 0);
  Add(SceneObjectTypeId::PineTreeSmall);
  Add(SceneObjectTypeId::PineTreeSmall);
  AddMob(1000);  // no weight of its own
  // Two small pines at 3 each weigh 6. That is above the last threshold, 5, so the last index, 1,
  // is the rate.
  EXPECT_EQ(_rates.GetRate(SceneRateType::Wood, Scene(SceneTypeId::DungeonD1), *_data), 1);

  // Stone and Ore have no table here.
  for (SceneRateType type : {SceneRateType::Stone, SceneRateType::Ore}) {
    // A rate type without a table is an error and not a rate of 0. The exception carries the
    // type's name as its message and "rateType" as the parameter.
    try {
      (void)_rates.GetRate(type, Scene(SceneTypeId::DungeonD1), *_data);
      ADD_FAILURE() << ToString(type);
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(e.Message(), ToString(type));
      EXPECT_EQ(e.ParamName(), "rateType");
    }
  }
}

TEST_F(SceneRatesTest, LootWeighsTheUnopenedTreasuresListedForTheScenesType) {
  using Id = SceneObjectTypeId;
  // The rate is computed afresh on each call from the objects present at that moment, so the same
  // call gives different answers as treasures are added below.
  const auto loot = [&](SceneTypeId typeId) {
    return _rates.GetRate(SceneRateType::Loot, Scene(typeId), *_data);
  };
  // With no treasures the weight is 0, which the first Loot threshold, 1, already covers, so the
  // rate is 0.
  EXPECT_EQ(loot(SceneTypeId::DungeonD1), 0);
  // An opened Mews, a Mews without its treasure part and a type missing from the dungeon's table
  // weigh nothing.
  AddTreasure(Id::Mews, true);
  Add(Id::Mews);
  // This treasure is closed and has its treasure part, so the missing entry in the dungeon's table
  // is the one reason it adds nothing.
  AddTreasure(Id::SignalFire, false);
  EXPECT_EQ(loot(SceneTypeId::DungeonD1), 0);
  // A closed Mews weighs 7 in a dungeon: rate 1 of [1, 10]; two, 14, beyond the last: the last
  // index.
  AddTreasure(Id::Mews, false);
  EXPECT_EQ(loot(SceneTypeId::DungeonD1), 1);
  AddTreasure(Id::Mews, false);
  EXPECT_EQ(loot(SceneTypeId::DungeonD1), 1);
  // A scene type without a table weighs nothing.
  EXPECT_EQ(loot(SceneTypeId::Tower), 0);
}

}  // namespace
}  // namespace game
