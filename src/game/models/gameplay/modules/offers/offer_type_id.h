/*
 * Fixes the numbers by which offers, reward kinds and shop places are identified. The name tables
 * built beside three of the enums let code turn a value into text; ToString reads the offer table
 * that way, and the bank's tab and sub-tab values serve as parts of the key under which offers are
 * grouped into shop lines.
 */
#pragma once

// The shop's offer types, the layouts of a shop line, the kinds of offer reward and the bank
// shop's tabs and sub-tabs. All travel as their numbers.

#include <cstdint>
#include <string>

#include "json/contracts/enum_names.h"

namespace game {

// Only the first value is written out and the rest count up from it, ending with Ultra30D at 60. A
// new type therefore goes at the end: one inserted in the middle would shift each number after it
// and change the meaning of data already stored or sent.
enum class OfferTypeId : int32_t {
  StarterPack = 0,
  AllInOnePack,
  WildlandsWarriorPack,
  ToolsPack,
  RangerSpecialPack,
  SurvivalPack,
  SquirePack,
  KnightArmor,
  ExoticMeleeWeaponPack,
  DistantWeaponPack,
  HorseBuildingPack,
  SomeHay,
  MoreHay,
  ALotOfHay,
  HealingPack,
  RationsPack,
  BuildingPack,
  CraftSpecialTier1,
  CraftSpecialTier2,
  CraftSpecialTier3,
  RetentionPack1,
  ExtraStoragePack,
  MegaStoragePack,
  PremiumArmorPack,
  PremiumWeaponPack,
  BlueprintsPackRandom,
  BlueprintsPackPremium,
  WeaponBlueprintsPack,
  ArmorBlueprintsPack,
  SatchelPack,
  HugeBagPack,
  HorseRationsPack,
  TamerPack,
  BeastmasterPack,
  BuildingPack2,
  UltimateCraftingPack,
  // The craft tiers are not consecutive: tier 3 is 19 and this one is 36, so a tier cannot be
  // computed by adding to CraftSpecialTier1.
  CraftSpecialTier4,
  MediumArmorPack,
  BlueprintTrigger,
  LevelUpPack,
  StarterPack1,
  StarterPack2,
  StarterPack3,
  DistantGacha1,
  DistantGacha2,
  DistantGacha3,
  SlashingGacha1,
  SlashingGacha2,
  SlashingGacha3,
  RepairPack1,
  RepairPack2,
  LeatherPack,
  LeatherScalePack,
  XPScrollPackBig,
  XPScrollMWPack,
  XPScrollNMWPack,
  XPScrollAPack,
  RetentionPack2,
  Premium7D,
  Premium30D,
  Ultra30D,
};
// Must list the same names as the enum. A type left out here still compiles, but ToString then
// gives its number instead of its name.
JSON_ENUM(OfferTypeId, StarterPack, AllInOnePack, WildlandsWarriorPack, ToolsPack,
          RangerSpecialPack, SurvivalPack, SquirePack, KnightArmor, ExoticMeleeWeaponPack,
          DistantWeaponPack, HorseBuildingPack, SomeHay, MoreHay, ALotOfHay, HealingPack,
          RationsPack, BuildingPack, CraftSpecialTier1, CraftSpecialTier2, CraftSpecialTier3,
          RetentionPack1, ExtraStoragePack, MegaStoragePack, PremiumArmorPack, PremiumWeaponPack,
          BlueprintsPackRandom, BlueprintsPackPremium, WeaponBlueprintsPack, ArmorBlueprintsPack,
          SatchelPack, HugeBagPack, HorseRationsPack, TamerPack, BeastmasterPack, BuildingPack2,
          UltimateCraftingPack, CraftSpecialTier4, MediumArmorPack, BlueprintTrigger, LevelUpPack,
          StarterPack1, StarterPack2, StarterPack3, DistantGacha1, DistantGacha2, DistantGacha3,
          SlashingGacha1, SlashingGacha2, SlashingGacha3, RepairPack1, RepairPack2, LeatherPack,
          LeatherScalePack, XPScrollPackBig, XPScrollMWPack, XPScrollNMWPack, XPScrollAPack,
          RetentionPack2, Premium7D, Premium30D, Ultra30D);

// The type's name, or its number when it has none.
std::string ToString(OfferTypeId id);

// The layout a shop line shows its offers in.
enum class OfferTemplateId : int32_t { None = -1, Featured = 0, Regular = 1, Small = 2 };

// Which part of an offer's reward info it gives.
enum class OfferRewardType : int32_t {
  Guaranteed = 0,
  Gacha = 1,
  Progressive = 2,
  Gacha1 = 3,
  // OfferType::IsStatus looks at the Status of the reward info and does not consult this value.
  Status = 4,
};

// The numbers have gaps, with no 3 and a jump from 5 to 100, so a tab can't serve as an array
// index or a loop counter.
enum class BankTab : int32_t {
  Best = 0,
  Equipment = 1,
  Supplies = 2,
  Blueprints = 4,
  Special = 5,
  Crystals = 100,
  Storage = 101,
  Hospital = 102,
};
JSON_ENUM(BankTab, Best, Equipment, Supplies, Blueprints, Special, Crystals, Storage, Hospital);

// Numbered in sequence from 0 to 11, so new sub-tabs belong at the end. Crystals is 7 here but 100
// as a BankTab.
enum class BankSubTab : int32_t {
  Bestsellers = 0,
  EquipSpecial,
  EquipArmor,
  General,
  Building,
  Transport,
  Craft,
  Crystals,
  EquipWeapon,
  XPScrolls,
  DefenseSpawners,
  SoftCurrency,
};
JSON_ENUM(BankSubTab, Bestsellers, EquipSpecial, EquipArmor, General, Building, Transport, Craft,
          Crystals, EquipWeapon, XPScrolls, DefenseSpawners, SoftCurrency);

}  // namespace game
