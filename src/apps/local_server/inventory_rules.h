#pragma once

// The local server's inventory tables (the static set's section "i") and the rules over them:
// the slot layout of a storage type, stack limits, the item factory.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/inventory_records.h"
#include "json/record.h"

namespace local_server {

// The kinds of slot the rules name.
namespace slot_types {
constexpr int32_t kRegular = 0;
constexpr int32_t kCrafting = 1;
constexpr int32_t kFurniture = 3;
constexpr int32_t kKeyhole = 4;
constexpr int32_t kUpgrade = 5;
constexpr int32_t kToolbox = 6;
constexpr int32_t kRepair = 7;
constexpr int32_t kPvpChestStore = 8;
constexpr int32_t kPvpChestOpen = 9;
constexpr int32_t kBackpack = 100;
constexpr int32_t kChest = 101;
constexpr int32_t kLegs = 102;
constexpr int32_t kHead = 103;
constexpr int32_t kGloves = 104;
constexpr int32_t kFeet = 105;
constexpr int32_t kWeapon = 106;
constexpr int32_t kBelt = 107;
constexpr int32_t kTransportBackpack = 200;
constexpr int32_t kSaddle = 201;
constexpr int32_t kHorseshoes = 202;
constexpr int32_t kBox = 203;
constexpr int32_t kFuel = 204;
constexpr int32_t kHorsePvpChest = 205;
}  // namespace slot_types

// The item types of the local server's static set.
namespace item_types {
constexpr int32_t kPineLog = 3;
constexpr int32_t kStone = 6;
constexpr int32_t kStoneAxe = 11;  // the mining tool
constexpr int32_t kEmptyWaterskin = 23;
constexpr int32_t kArrow = 30;
constexpr int32_t kFuel = 40;
constexpr int32_t kCheese = 50001;
constexpr int32_t kSoup = 50002;
constexpr int32_t kFullWaterskin = 50003;
constexpr int32_t kDefendersMedal = 60001;  // 40 reputation points of the Defenders
constexpr int32_t kDefendersNote = 60002;   // one of the Defenders' notes
constexpr int32_t kCap = 150001;
constexpr int32_t kCampfire = 200001;
constexpr int32_t kBackpack = 250010;
constexpr int32_t kHorseBag = 250011;
constexpr int32_t kSaddle = 250012;      // equipped in the horse's saddle slot
constexpr int32_t kHorseshoes = 250013;  // equipped in the horse's horseshoes slot
constexpr int32_t kBasicKey = 400000;
constexpr int32_t kArmorRepairScroll = 425001;
constexpr int32_t kRepairSet = 435001;
constexpr int32_t kBlueprint = 450001;
constexpr int32_t kTreasureMap = 450002;
constexpr int32_t kAxeBlueprint = 450003;  // the stone axe chain's second blueprint
constexpr int32_t kPvpChest = 460001;
}  // namespace item_types

struct SlotRangeRow {
  int32_t Type = 0;
  int32_t Start = 0;
  int32_t End = 0;  // exclusive
  bool Contains(int32_t index) const { return Start <= index && index < End; }
  JSON_RECORD(SlotRangeRow, JF(Type, "i"), JF(Start, "s"), JF(End, "e"));
};

struct StorageTypeRow {
  int32_t Id = 0;
  std::vector<SlotRangeRow> Slots;
  std::optional<int32_t> StackSizeIncrease;

  // The slot type of `index`: the first range holding it; a fault 110 when none does.
  int32_t SlotTypeAt(int32_t index) const;
  // The indexes of slots of `slotType`, ranges in list order, ascending within a range.
  std::vector<int32_t> SlotsOf(int32_t slotType) const;
  int32_t Size() const;
  JSON_RECORD(StorageTypeRow, JF(Id, "i"), JF(Slots, "r"), JF(StackSizeIncrease, "a"));
};

struct StorableRow {
  int32_t MaxStackSize = 1;
  // Units per slot of a storage of `storageType` (none: no storage's increase).
  int32_t MaxStackSizeIn(const StorageTypeRow* storageType) const;
  JSON_RECORD(StorableRow, JF(MaxStackSize, "m"));
};

struct FoodRow {
  double HealthRecovery = 0;
  double HungerRecovery = 0;
  double ThirstRecovery = 0;
  double CurseRecovery = 0;
  double EnergyRecovery = 0;
  double HealthRecoverySeconds = 0;
  double HungerRecoverySeconds = 0;
  double ThirstRecoverySeconds = 0;
  double CurseRecoverySeconds = 0;
  double EnergyRecoverySeconds = 0;
  std::optional<int32_t> Residue;
  JSON_RECORD(FoodRow, JF(HealthRecovery, "h"), JF(HungerRecovery, "g"), JF(ThirstRecovery, "t"),
              JF(CurseRecovery, "c"), JF(EnergyRecovery, "e"), JF(HealthRecoverySeconds, "hs"),
              JF(HungerRecoverySeconds, "gs"), JF(ThirstRecoverySeconds, "ts"),
              JF(CurseRecoverySeconds, "cs"), JF(EnergyRecoverySeconds, "es"), JF(Residue, "o"));
};

struct ItemBattleRow {
  double Attack = 0;
  double Armor = 0;
  double MovementSpeed = 0;
  double MovementSpeedBoost = 0;
  JSON_RECORD(ItemBattleRow, JF(Attack, "a"), JF(Armor, "r"), JF(MovementSpeed, "s"),
              JF(MovementSpeedBoost, "x"));
};

struct WeaponRow {
  int32_t AttackType = 0;
  double AttackVisibility = 0;
  double ThirstCost = 0;
  JSON_RECORD(WeaponRow, JF(AttackType, "a"), JF(AttackVisibility, "v"), JF(ThirstCost, "h"));
};

struct BackpackRow {
  int32_t StorageTypeId = 0;
  JSON_RECORD(BackpackRow, JF(StorageTypeId, "s"));
};

struct EquipmentRow {
  std::optional<std::vector<int32_t>> Slots;
  std::optional<int32_t> MaxDurability;
  int32_t DurabilityDelta = 0;
  std::optional<ItemBattleRow> BattleParameters;
  std::optional<WeaponRow> Weapon;
  std::optional<BackpackRow> Backpack;

  bool IsAppropriateFor(int32_t slotType) const;
  bool IsArmor() const { return BattleParameters && BattleParameters->Armor > 0; }
  JSON_RECORD(EquipmentRow, JF(Slots, "p"), JF(MaxDurability, "m"), JF(DurabilityDelta, "d"),
              JF(BattleParameters, "b"), JF(Weapon, "w"), JF(Backpack, "k"));
};

struct BlueprintItemRow {
  int32_t BlueprintId = 0;
  JSON_RECORD(BlueprintItemRow, JF(BlueprintId, "b"));
};

struct ScrollRow {
  int32_t Skill = 0;
  double Experience = 0;
  JSON_RECORD(ScrollRow, JF(Skill, "s"), JF(Experience, "e"));
};

struct ToolboxRow {
  int32_t Power = 0;
  JSON_RECORD(ToolboxRow, JF(Power, "p"));
};

struct TreasureMapRow {
  int32_t Scene = 0;
  JSON_RECORD(TreasureMapRow, JF(Scene, "s"));
};

struct KeyRow {
  JSON_RECORD(KeyRow);
};

// A PvP chest's times, in minutes: how long it keeps once taken, and how long it takes to open.
struct PvpChestRow {
  int32_t ExpirationTimeMinutes = 0;
  int32_t OpenTimeMinutes = 0;
  JSON_RECORD(PvpChestRow, JF(ExpirationTimeMinutes, "e"), JF(OpenTimeMinutes, "o"));
};

// A reputation medal: the faction it raises and by how many points a use.
struct FactionMedalRow {
  int32_t Faction = 0;
  int32_t Points = 0;
  JSON_RECORD(FactionMedalRow, JF(Faction, "f"), JF(Points, "p"));
};

// A faction note: the kind of note reading it makes known.
struct FactionNoteItemRow {
  int32_t Type = 0;
  JSON_RECORD(FactionNoteItemRow, JF(Type, "t"));
};

// What breaking an item down in a recycler takes and gives.
struct RecyclingRow {
  int64_t DurationTicks = 0;
  int32_t SoftCurrency = 0;           // the base value, which a stolen item's price derives from
  int32_t SoftCurrencyBreak = 0;      // for a type off the recycler's offers
  int32_t SoftCurrencyWithBonus = 0;  // for a type on them
  JSON_RECORD(RecyclingRow, JF(DurationTicks, "d"), JF(SoftCurrency, "s"),
              JF(SoftCurrencyBreak, "t"), JF(SoftCurrencyWithBonus, "b"));
};

struct ItemTypeRow {
  int32_t Id = 0;
  std::optional<int32_t> Category;
  std::optional<int32_t> NextId;
  std::optional<int32_t> PreviousId;
  std::optional<int32_t> SceneRepresentationId;
  std::optional<StorableRow> Storable;
  std::optional<FoodRow> Food;
  std::optional<EquipmentRow> Equipment;
  std::optional<KeyRow> Key;
  std::optional<BlueprintItemRow> Blueprint;
  std::optional<ScrollRow> Scroll;
  std::optional<ToolboxRow> Toolbox;
  std::optional<TreasureMapRow> TreasureMap;
  std::optional<RecyclingRow> Recycling;
  std::optional<PvpChestRow> PvpChest;
  std::optional<FactionMedalRow> FactionReputationMedal;
  std::optional<FactionNoteItemRow> FactionNote;

  // Units per slot in a storage of `storageType`: 1 for a type that does not stack.
  int32_t MaxStackSizeIn(const StorageTypeRow* storageType) const;
  // A fresh item of the type with `count` units (a type that does not stack ignores it); the
  // storage gives its id.
  Item New(int32_t count) const;
  JSON_RECORD(ItemTypeRow, JF(Id, "i"), JF(Category, "c"), JF(NextId, "x"), JF(PreviousId, "p"),
              JF(SceneRepresentationId, "e"), JF(Storable, "t"), JF(Food, "f"), JF(Equipment, "q"),
              JF(Key, "k"), JF(Blueprint, "b"), JF(Scroll, "s"), JF(Toolbox, "o"),
              JF(TreasureMap, "m"), JF(Recycling, "y"), JF(PvpChest, "v"),
              JF(FactionReputationMedal, "r"), JF(FactionNote, "a"));
};

struct InventorySectionRows {
  std::vector<ItemTypeRow> Items;
  std::vector<StorageTypeRow> Storages;

  const ItemTypeRow* Item(int32_t typeId) const;
  const StorageTypeRow* Storage(int32_t typeId) const;
  JSON_RECORD(InventorySectionRows, JF(Items, "i"), JF(Storages, "s"));
};

// Units of `typeId` in the `slotType` slots of `storages`.
int32_t UnitsIn(const std::vector<ItemStorage*>& storages, int32_t slotType, int32_t typeId);
// Takes up to `count` units of `typeId` out of the `slotType` slots of `storages`: storage by
// storage in list order, within one the smallest stacks first (equal ones in slot order); a stack
// emptied without reserved units leaves its slot. Returns what it took.
int32_t WithdrawUnits(const std::vector<ItemStorage*>& storages, int32_t slotType, int32_t typeId,
                      int32_t count);

// The first empty slot of `slotType` in `storage`, in the storage type's slot order; none when
// every one is occupied.
std::optional<int32_t> FreeIndex(const ItemStorage& storage, const StorageTypeRow& type,
                                 int32_t slotType);

}  // namespace local_server
