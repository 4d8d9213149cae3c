#pragma once

// The parts of a static item type, one per ability: stacking, recycling, food, equipment (with
// its weapon and backpack parts), key, blueprint, PvP chest, scroll, toolbox, treasure map,
// faction note and reputation medal. A type carries the parts of what its items can do.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "json/record.h"

namespace game {

struct InventoryStorageType;

// The repair category of equipment.
enum class InventoryItemCategory : int32_t { Armor = 1, NMWeapon = 2, MWeapon = 3 };

enum class WeaponAttackType : int32_t { Slashing = 1, Stabbing = 2, Shooting = 3, Throwing = 4 };

struct StorableTypeInfo final {
  int32_t MaxStackSize = 0;  // units per slot; 1 for items that do not stack

  // Units per slot in a storage of the type: MaxStackSize, plus the type's StackSizeIncrease for
  // stacking items (MaxStackSize above 1) when a type is given and has one.
  int32_t MaxStackSizeIn(const InventoryStorageType* storageType) const noexcept;

  JSON_RECORD(StorableTypeInfo, JF(MaxStackSize, "m"));
};

struct RecyclingTypeInfo final {
  base::TimeSpan Duration;
  int32_t SoftCurrency = 0;       // the base value that prices derive from
  int32_t SoftCurrencyBreak = 0;  // from breaking the item down; below 1 it cannot be
  int32_t SoftCurrencyWithBonus = 0;

  JSON_RECORD(RecyclingTypeInfo, JF(Duration, "d"), JF(SoftCurrency, "s"),
              JF(SoftCurrencyBreak, "t"), JF(SoftCurrencyWithBonus, "b"));
};

// What eating one unit restores, and over how many seconds each restoring effect runs.
struct FoodTypeInfo final {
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
  std::optional<InventoryItemTypeId> Residue;  // left over after eating (an empty vessel)

  // The seconds above as spans of whole milliseconds (halves away from zero);
  // ArgumentOutOfRangeException beyond the range of spans.
  base::TimeSpan HealthRecoveryTime() const;
  base::TimeSpan HungerRecoveryTime() const;
  base::TimeSpan ThirstRecoveryTime() const;
  base::TimeSpan CurseRecoveryTime() const;
  base::TimeSpan EnergyRecoveryTime() const;

  JSON_RECORD_DECL(FoodTypeInfo, JF(HealthRecovery, "h"), JF(HungerRecovery, "g"),
                   JF(ThirstRecovery, "t"), JF(CurseRecovery, "c"), JF(EnergyRecovery, "e"),
                   JF(HealthRecoverySeconds, "hs"), JF(HungerRecoverySeconds, "gs"),
                   JF(ThirstRecoverySeconds, "ts"), JF(CurseRecoverySeconds, "cs"),
                   JF(EnergyRecoverySeconds, "es"), JF(Residue, "o"));
};

struct WeaponTypeInfo final {
  WeaponAttackType AttackType{};
  double AttackVisibility = 0;  // of the weapon's attacks
  double ThirstCost = 0;        // an attack costs the hero

  JSON_RECORD(WeaponTypeInfo, JF(AttackType, "a"), JF(AttackVisibility, "v"), JF(ThirstCost, "h"));
};

struct BackpackTypeInfo final {
  game::StorageTypeId StorageTypeId{};  // of the storage a backpack of this type owns

  JSON_RECORD(BackpackTypeInfo, JF(StorageTypeId, "s"));
};

struct EquipmentTypeInfo final {
  std::optional<std::vector<int32_t>> Slots;  // SlotTypeId values the item may be put into
  std::optional<int32_t> MaxDurability;       // of a new item; absent without wear
  int32_t DurabilityDelta = 0;                // lost per wear step
  std::shared_ptr<BattleTypeParameters> BattleParameters;  // given to the wearer
  std::shared_ptr<WeaponTypeInfo> WeaponInfo;
  std::shared_ptr<BackpackTypeInfo> BackpackInfo;

  bool IsWeapon() const noexcept { return WeaponInfo != nullptr; }
  bool IsArmor() const noexcept { return BattleParameters && BattleParameters->Armor > 0; }
  bool IsBackpack() const noexcept { return BackpackInfo != nullptr; }
  // Whether Slots lists the slot type; false without a list.
  bool IsAppropriateFor(SlotTypeId slotType) const {
    return Slots &&
           std::find(Slots->begin(), Slots->end(), static_cast<int32_t>(slotType)) != Slots->end();
  }

  JSON_RECORD_DECL(EquipmentTypeInfo, JF(Slots, "p"), JF(MaxDurability, "m"),
                   JF(DurabilityDelta, "d"), JF(BattleParameters, "b"), JF(WeaponInfo, "w"),
                   JF(BackpackInfo, "k"));
};

// The type is a key; the part has no fields.
struct KeyTypeInfo final {
  JSON_RECORD(KeyTypeInfo);
};

struct BlueprintTypeInfo final {
  game::BlueprintId BlueprintId{};  // learned from the item

  JSON_RECORD(BlueprintTypeInfo, JF(BlueprintId, "b"));
};

// The scene model has a PvP chest part of its own (the building's); the item type's lives in the
// inventory's namespace.
namespace inventory {

struct PvpChestTypeInfo final {
  int32_t ExpirationTimeMinutes = 0;  // from taking the chest until it expires
  int32_t OpenTimeMinutes = 0;        // the opening takes

  JSON_RECORD(PvpChestTypeInfo, JF(ExpirationTimeMinutes, "e"), JF(OpenTimeMinutes, "o"));
};

}  // namespace inventory

struct ScrollTypeInfo final {
  SkillTypeId Skill{};  // trained by the scroll
  double Experience = 0;

  JSON_RECORD(ScrollTypeInfo, JF(Skill, "s"), JF(Experience, "e"));
};

struct ToolboxTypeInfo final {
  int32_t Power = 0;  // repair power of a new toolbox

  JSON_RECORD(ToolboxTypeInfo, JF(Power, "p"));
};

struct TreasureMapTypeInfo final {
  SceneTypeId Scene{};  // the map leads to

  JSON_RECORD(TreasureMapTypeInfo, JF(Scene, "s"));
};

struct FactionNoteTypeInfo final {
  FactionNoteType Type{};

  JSON_RECORD(FactionNoteTypeInfo, JF(Type, "t"));
};

struct FactionReputationMedalTypeInfo final {
  FactionType Faction{};
  int32_t Points = 0;  // reputation the medal gives

  JSON_RECORD(FactionReputationMedalTypeInfo, JF(Faction, "f"), JF(Points, "p"));
};

}  // namespace game
