#pragma once

// The static data set the local server hands out (data/static_data.json, compiled in), its hash,
// and the local server's own reading of the rows its rules use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/challenge_records.h"
#include "apps/local_server/daily_quest_records.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "apps/local_server/skill_rules.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/transport_rules.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct BattleRow {
  double MaxHealth = 0;
  double Attack = 0;
  double AttackRange = 0;
  double AttackPeriodSec = 0;
  double AttackHitPeriodSec = 0;
  double AttackEndPeriodSec = 0;
  double MinDamage = 0;
  double CursePerHit = 0;
  double MovementSpeed = 0;       // cells a second
  double MovementSpeedBoost = 0;  // fraction added: speed × (1 + boost)
  JSON_RECORD(BattleRow, JF(MaxHealth, "h"), JF(Attack, "a"), JF(AttackRange, "k"),
              JF(AttackPeriodSec, "t"), JF(AttackHitPeriodSec, "q"), JF(AttackEndPeriodSec, "v"),
              JF(MinDamage, "md"), JF(CursePerHit, "u"), JF(MovementSpeed, "s"),
              JF(MovementSpeedBoost, "x"));
};

struct StorageRow {
  int32_t StorageTypeId = 0;
  JSON_RECORD(StorageRow, JF(StorageTypeId, "t"));
};

struct IngredientRow {
  int32_t ItemTypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(IngredientRow, JF(ItemTypeId, "i"), JF(Count, "c"));
};

struct IngredientsRow {
  std::optional<std::vector<IngredientRow>> Ingredients;
  JSON_RECORD(IngredientsRow, JF(Ingredients, "x"));
};

struct UpgradeRow {
  std::optional<IngredientsRow> Ingredients;
  int64_t DurationTicks = 0;
  double CrystalsPrice = 0;
  JSON_RECORD(UpgradeRow, JF(Ingredients, "u"), JF(DurationTicks, "t"), JF(CrystalsPrice, "r"));
};

struct SaleableRow {
  std::optional<IngredientsRow> Ingredients;
  std::optional<UpgradeRow> Upgrade;
  int32_t Experience = 0;
  JSON_RECORD(SaleableRow, JF(Ingredients, "i"), JF(Upgrade, "u"), JF(Experience, "e"));
};

struct MiningRow {
  base::Dictionary<int32_t, int32_t> Chops;            // by instrument item type
  base::Dictionary<int32_t, double> LootCoefficients;  // by instrument item type
  int32_t TotalChopsCount = 0;
  double TimeDropSeconds = 0;
  JSON_RECORD(MiningRow, JF(Chops, "c"), JF(LootCoefficients, "m"), JF(TotalChopsCount, "e"),
              JF(TimeDropSeconds, "d"));
};

struct ResourceLootRow {
  int32_t Count = 0;
  double Chance = 0;
  JSON_RECORD(ResourceLootRow, JF(Count, "c"), JF(Chance, "p"));
};

struct ResourceRow {
  std::optional<MiningRow> Mining;
  base::Dictionary<int32_t, ResourceLootRow> Loot;  // by item type
  double Experience = 0;                            // what collecting it gives the hero
  JSON_RECORD(ResourceRow, JF(Mining, "m"), JF(Loot, "p"), JF(Experience, "e"));
};

// A key a treasure needs in its keyhole slots.
struct RequiredKeyRow {
  int32_t TypeId = 0;  // item type
  int32_t Count = 0;
  JSON_RECORD(RequiredKeyRow, JF(TypeId, "i"), JF(Count, "c"));
};

struct TreasureRow {
  double OpeningTimeSeconds = 0;
  std::optional<std::vector<RequiredKeyRow>> RequiredKeys;  // a list, even empty, or none
  JSON_RECORD(TreasureRow, JF(OpeningTimeSeconds, "x"), JF(RequiredKeys, "k"));
};

struct MobRow {
  std::optional<int32_t> PrototypeId;  // the kind the goals count a kill of
  std::optional<BattleRow> Battle;
  int32_t CorpseTypeId = 0;
  double TimeDyingSeconds = 0;
  JSON_RECORD(MobRow, JF(PrototypeId, "m"), JF(Battle, "p"), JF(CorpseTypeId, "ct"),
              JF(TimeDyingSeconds, "td"));
};

struct WallRow {
  bool IsDoor = false;
  JSON_RECORD(WallRow, JF(IsDoor, "d"));
};

struct FacadeRow {
  std::optional<WallRow> Wall;
  std::optional<EmptyPart> Floor;
  JSON_RECORD(FacadeRow, JF(Wall, "w"), JF(Floor, "f"));
};

struct TrapRow {
  int32_t AttacksCount = 0;
  JSON_RECORD(TrapRow, JF(AttacksCount, "a"));
};

struct StableRow {
  int32_t TransportId = 0;
  JSON_RECORD(StableRow, JF(TransportId, "i"));
};

struct SpawnerRow {
  int32_t ChargesCount = 0;
  JSON_RECORD(SpawnerRow, JF(ChargesCount, "s"));
};

struct RecyclerRow {
  int32_t OffersCount = 0;
  double SpeedAcceleration = 0;  // a run lasts the item's duration over this plus one
  JSON_RECORD(RecyclerRow, JF(OffersCount, "o"), JF(SpeedAcceleration, "a"));
};

struct BenchRow {
  double CraftingTimeAcceleration = 0;  // an iteration lasts its seconds over this plus one
  JSON_RECORD(BenchRow, JF(CraftingTimeAcceleration, "a"));
};

// A PvP chest standing in a raided camp: the chest it is when not stolen.
struct PvpChestBuildingRow {
  int32_t NonPvpRepresentation = 0;
  JSON_RECORD(PvpChestBuildingRow, JF(NonPvpRepresentation, "r"));
};

struct BuildingRow {
  std::optional<BattleRow> Battle;
  double TimeDestroyingSeconds = 0;
  std::optional<FacadeRow> Facade;
  std::optional<BenchRow> Bench;
  std::optional<TrapRow> Trap;
  std::optional<EmptyPart> Chest;
  std::optional<EmptyPart> IterativeWorkstation;
  std::optional<RecyclerRow> Recycler;
  std::optional<StableRow> Stable;
  std::optional<SpawnerRow> Spawner;
  std::optional<PvpChestBuildingRow> PvpChest;
  JSON_RECORD(BuildingRow, JF(Battle, "p"), JF(TimeDestroyingSeconds, "t"), JF(Facade, "b"),
              JF(Bench, "e"), JF(Trap, "d"), JF(Chest, "c"), JF(IterativeWorkstation, "i"),
              JF(Recycler, "r"), JF(Stable, "s"), JF(Spawner, "w"), JF(PvpChest, "v"));
};

struct MockRow {
  int32_t TypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(MockRow, JF(TypeId, "x"), JF(Count, "c"));
};

struct TraderRow {
  // Positions for sale; the mocks take the positions after them.
  int32_t MaxPacks = 0;
  int32_t MaxMocks = 0;
  std::vector<MockRow> Mocks;
  JSON_RECORD(TraderRow, JF(MaxPacks, "s"), JF(MaxMocks, "o"), JF(Mocks, "m"));
};

struct PhysicsRow {
  int32_t Width = 1;
  int32_t Height = 1;
  JSON_RECORD(PhysicsRow, JF(Width, "w"), JF(Height, "h"));
};

// Where an object may stand: the floors it needs under it and the most of its level chain.
struct PlaceRequirementsRow {
  std::vector<int32_t> FloorsIds;
  std::optional<int32_t> MaxCount;
  JSON_RECORD(PlaceRequirementsRow, JF(FloorsIds, "r"), JF(MaxCount, "c"));
};

// A thief's table's opening speed: a chest opens in its minutes ÷ (the bonus + 1).
struct ThiefsTableRow {
  double SpeedBonusCoef = 0;
  JSON_RECORD(ThiefsTableRow, JF(SpeedBonusCoef, "b"));
};

struct ObjectTypeRow {
  int32_t Id = 0;
  std::optional<int32_t> NextTypeId;
  std::optional<int32_t> InventoryRepresentationId;
  std::optional<StorageRow> Storage;
  std::optional<SaleableRow> Saleable;
  std::optional<EmptyPart> Furniture;
  std::optional<ResourceRow> Resource;
  std::optional<TreasureRow> Treasure;
  std::optional<MobRow> Mob;
  std::optional<EmptyPart> Corpse;
  std::optional<BuildingRow> Building;
  std::optional<TraderRow> Trader;
  std::optional<EmptyPart> Portal;
  std::optional<ThiefsTableRow> ThiefsTable;
  bool CanBeRemoved = false;
  std::optional<PhysicsRow> Physics;
  std::optional<PlaceRequirementsRow> PlaceRequirements;
  std::optional<QuestGiverRow> QuestGiver;

  bool IsFacadePart() const { return Building && Building->Facade; }
  JSON_RECORD(ObjectTypeRow, JF(Id, "i"), JF(NextTypeId, "nl"), JF(InventoryRepresentationId, "n"),
              JF(Storage, "st"), JF(Saleable, "sa"), JF(Furniture, "f"), JF(Resource, "r"),
              JF(Treasure, "t"), JF(Mob, "m"), JF(Corpse, "c"), JF(Building, "b"), JF(Trader, "e"),
              JF(Portal, "p"), JF(ThiefsTable, "h"), JF(CanBeRemoved, "a"), JF(Physics, "py"),
              JF(PlaceRequirements, "pr"), JF(QuestGiver, "q"));
};

struct GroupTransitionRow {
  int32_t NodeId = 0;
  int32_t ObjectId = 0;
  JSON_RECORD(GroupTransitionRow, JF(NodeId, "n"), JF(ObjectId, "o"));
};

struct GroupNodeRow {
  int32_t Id = 0;
  int32_t SceneTypeId = 0;
  bool IsEntrance = false;
  base::Dictionary<int32_t, GroupTransitionRow> Transitions;  // by portal object type
  JSON_RECORD(GroupNodeRow, JF(Id, "i"), JF(SceneTypeId, "s"), JF(IsEntrance, "e"),
              JF(Transitions, "d"));
};

struct GroupTypeRow {
  int32_t Id = 0;
  base::Dictionary<int32_t, GroupNodeRow> Nodes;
  JSON_RECORD(GroupTypeRow, JF(Id, "i"), JF(Nodes, "n"));
};

struct PveEventRow {
  std::optional<RawJson> Requirements;  // none: every player may be given the event
  bool Manual = false;
  JSON_RECORD(PveEventRow, JF(Requirements, "r"), JF(Manual, "c"));
};

// An object type a visit to a location needs in the player's sector (the type or a higher level).
struct PveRequiredObjectRow {
  int32_t TypeId = 0;
  JSON_RECORD(PveRequiredObjectRow, JF(TypeId, "t"));
};

struct PveRequirementsRow {
  std::optional<std::vector<PveRequiredObjectRow>> SceneObjects;
  JSON_RECORD(PveRequirementsRow, JF(SceneObjects, "l"));
};

struct PveInfoRow {
  double ActiveHours = 0;
  std::optional<PveEventRow> EventInfo;
  std::optional<PveRequirementsRow> Requirements;
  JSON_RECORD(PveInfoRow, JF(ActiveHours, "h"), JF(EventInfo, "v"), JF(Requirements, "r"));
};

struct SceneTypeRow {
  int32_t Id = 0;
  std::optional<PveInfoRow> PveInfo;
  bool IsEvent() const { return PveInfo && PveInfo->EventInfo; }
  JSON_RECORD(SceneTypeRow, JF(Id, "i"), JF(PveInfo, "p"));
};

struct SceneSectionRows {
  std::vector<ObjectTypeRow> Objects;
  std::vector<SceneTypeRow> Scenes;
  std::vector<GroupTypeRow> Groups;
  double MaxInteractionDistance = 0;
  double MinUpgradeCrystals = 0;
  int64_t BedRefreshTicks = 0;
  int32_t BedUseTimeSeconds = 0;
  int32_t MinChestNameLength = 0;
  int32_t MaxChestNameLength = 0;
  std::optional<int32_t> RequiredBuildingForFacadeParts;
  JSON_RECORD(SceneSectionRows, JF(Objects, "s"), JF(Scenes, "t"), JF(Groups, "r"),
              JF(MaxInteractionDistance, "d"), JF(MinUpgradeCrystals, "u"),
              JF(BedRefreshTicks, "br"), JF(BedUseTimeSeconds, "bu"), JF(MinChestNameLength, "il"),
              JF(MaxChestNameLength, "xl"), JF(RequiredBuildingForFacadeParts, "q"));
};

struct HeroLevelRow {
  double RequiredTotalExperience = 0;  // where this level is complete
  BattleRow Battle;
  double MaxHunger = 0;
  double MaxThirst = 0;
  double MaxEnergy = 0;
  double MaxCurse = 0;
  double HealthDecreasePerMinute = 0;
  double EnergyRestorePerMinute = 0;
  double CollectSeconds = 0;
  JSON_RECORD(HeroLevelRow, JF(RequiredTotalExperience, "e"), JF(Battle, "p"), JF(MaxHunger, "u"),
              JF(MaxThirst, "t"), JF(MaxEnergy, "m"), JF(MaxCurse, "r"),
              JF(HealthDecreasePerMinute, "d"), JF(EnergyRestorePerMinute, "y"),
              JF(CollectSeconds, "c"));
};

struct AppearanceRow {
  int32_t Gender = 0;
  std::vector<int32_t> Avatars;
  std::vector<int32_t> Skins;
  std::vector<int32_t> Haircuts;
  std::vector<int32_t> HaircutColors;
  std::vector<int32_t> Tattoos;
  std::vector<int32_t> TattooColors;
  JSON_RECORD(AppearanceRow, JF(Gender, "g"), JF(Avatars, "a"), JF(Skins, "s"), JF(Haircuts, "h"),
              JF(HaircutColors, "c"), JF(Tattoos, "t"), JF(TattooColors, "o"));
};

struct AppearancesRow {
  base::Dictionary<int32_t, AppearanceRow> ByGender;
  JSON_RECORD(AppearancesRow, JF(ByGender, "d"));
};

struct RevivalPriceRow {
  double Base = 0;
  double Increase = 0;
  double MaxIncrease = 0;
  JSON_RECORD(RevivalPriceRow, JF(Base, "b"), JF(Increase, "i"), JF(MaxIncrease, "m"));
};

struct HeroSectionRows {
  std::vector<HeroLevelRow> Levels;  // row i is level i + 1
  AppearancesRow Appearances;
  double Visibility = 0;
  double AttackVisibility = 0;
  double VisibleAngle = 0;
  double TimeDyingSeconds = 0;
  base::Dictionary<int32_t, RevivalPriceRow> RevivalPrices;  // by the corpse's scene type
  std::optional<RevivalPriceRow> PvpSceneRevivalPrice;
  double ResourcesGatheringHungerCost = 0;
  int32_t BaseThirstCost = 0;
  JSON_RECORD(HeroSectionRows, JF(Levels, "li"), JF(Appearances, "ap"), JF(Visibility, "v"),
              JF(AttackVisibility, "b"), JF(VisibleAngle, "a"), JF(TimeDyingSeconds, "i"),
              JF(RevivalPrices, "rl"), JF(PvpSceneRevivalPrice, "rp"),
              JF(ResourcesGatheringHungerCost, "h"), JF(BaseThirstCost, "p"));
};

struct RecipeUpgradeRow {
  std::optional<std::vector<int32_t>> Blueprints;  // all learnt to open the next recipe
  JSON_RECORD(RecipeUpgradeRow, JF(Blueprints, "b"));
};

struct RecipeRow {
  int32_t Id = 0;
  int32_t ProductId = 0;
  int32_t Count = 0;  // products of an iteration
  std::optional<int32_t> Bench;
  std::optional<IngredientsRow> Price;
  std::optional<int32_t> RequiredUserLevel;  // none: never open
  double ConstructionSeconds = 0;            // of an iteration, before a bench's acceleration
  int32_t Experience = 0;                    // for each iteration crafted on the hero
  std::optional<int32_t> NextId;
  std::optional<int32_t> PreviousId;
  std::optional<RecipeUpgradeRow> UpgradeInfo;
  bool IsVisible = false;  // the hero crafts only visible recipes
  JSON_RECORD(RecipeRow, JF(Id, "d"), JF(ProductId, "r"), JF(Count, "a"), JF(Bench, "b"),
              JF(Price, "i"), JF(RequiredUserLevel, "l"), JF(ConstructionSeconds, "c"),
              JF(Experience, "x"), JF(NextId, "n"), JF(PreviousId, "p"), JF(UpgradeInfo, "u"),
              JF(IsVisible, "v"));
};

struct BlueprintRow {
  int32_t Id = 0;
  double Experience = 0;  // for a copy of a blueprint already learnt
  JSON_RECORD(BlueprintRow, JF(Id, "i"), JF(Experience, "x"));
};

struct CraftingRows {
  std::vector<RecipeRow> Recipes;
  std::vector<BlueprintRow> Blueprints;
  double BoostCrystalsPerSecond = 0;  // of the time a boost skips
  double MinBoostCrystals = 0;
  const BlueprintRow* Blueprint(int32_t id) const;
  JSON_RECORD(CraftingRows, JF(Recipes, "r"), JF(Blueprints, "u"), JF(BoostCrystalsPerSecond, "b"),
              JF(MinBoostCrystals, "m"));
};

struct RecyclingSectionRows {
  PriceRow OffersRefreshPrice;
  JSON_RECORD(RecyclingSectionRows, JF(OffersRefreshPrice, "o"));
};

// The reward chest types ("ru"): what the server rolls from when a chest is opened.
struct RewardChestEntryRow {
  int32_t TypeId = 0;
  std::optional<int32_t> ChestTypeId;
  int32_t Count = 0;
  JSON_RECORD(RewardChestEntryRow, JF(TypeId, "i"), JF(ChestTypeId, "e"), JF(Count, "c"));
};

struct RewardChestPackageRow {
  int32_t RollsCount = 0;
  std::vector<RewardChestEntryRow> Items;
  JSON_RECORD(RewardChestPackageRow, JF(RollsCount, "r"), JF(Items, "c"));
};

struct RewardChestTypeRow {
  int32_t Id = 0;
  std::vector<RewardChestPackageRow> Packages;
  bool IsStatic = false;
  JSON_RECORD(RewardChestTypeRow, JF(Id, "i"), JF(Packages, "r"), JF(IsStatic, "s"));
};

struct RewardChestRows {
  std::vector<RewardChestTypeRow> Types;
  const RewardChestTypeRow* Type(int32_t id) const;
  JSON_RECORD(RewardChestRows, JF(Types, "i"));
};

struct StaticRows {
  InventorySectionRows Inventory;
  SceneSectionRows Scene;
  HeroSectionRows Hero;
  CraftingRows Crafting;
  TransportSectionRows Transport;
  MapSectionRows Map;
  PveSectionRows Pve;
  SkillSectionRows Skills;
  EffectSectionRows Effects;
  std::optional<RecyclingSectionRows> Recycling;
  BankSectionRows Bank;
  std::optional<RewardChestRows> RewardChests;
  std::optional<ChallengeRows> Challenges;
  std::optional<DailyQuestRows> DailyQuests;
  std::optional<AllianceRows> Alliance;
  std::optional<FactionRows> Factions;
  std::optional<AdventureQuestRows> AdventureQuests;

  const ObjectTypeRow* Object(int32_t typeId) const;
  const SceneTypeRow* SceneType(int32_t typeId) const;
  const GroupTypeRow* Group(int32_t groupTypeId) const;
  const RecipeRow* Recipe(int32_t recipeId) const;
  JSON_RECORD(StaticRows, JF(Inventory, "i"), JF(Scene, "s"), JF(Hero, "h"), JF(Crafting, "cr"),
              JF(Transport, "tr"), JF(Map, "m"), JF(Pve, "p"), JF(Skills, "sk"), JF(Effects, "ef"),
              JF(Recycling, "re"), JF(Bank, "d"), JF(RewardChests, "ru"), JF(Challenges, "ch"),
              JF(DailyQuests, "dq"), JF(Alliance, "ld"), JF(Factions, "fc"),
              JF(AdventureQuests, "aq"));
};

// The served text, as the game servers hand it out.
const std::string& StaticDataText();
// "sd-" and the first 8 hexadecimal digits of the text's MD5: a changed set reaches every
// device that cached an older one.
const std::string& StaticDataHash();
// The rows of the served set, read once.
const StaticRows& Rows();

// A fresh object of `row` at `place` created at `now`: its parts with their creation defaults;
// its id and storage are the scene's to give.
SceneObject CreateObject(const ObjectTypeRow& row, const Place& place, int64_t now);
// Adds a fresh object of `row` at `place` under the scene's next id, with a new storage of the
// scene's container when its type has one.
SceneObject& AddObject(Scene& scene, const ObjectTypeRow& row, const Place& place, int64_t now);
// Removes the object and its storage; nothing when the scene has no such object.
void RemoveObject(Scene& scene, int32_t id);

}  // namespace local_server
