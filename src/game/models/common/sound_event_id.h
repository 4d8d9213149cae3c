/*
 * Pairs each sound id except None with its middleware event name at compile time. The enum, the
 * JSON name list and the table repeat the same members in the same order, so a new sound needs an
 * entry in all three. EventName reads the table by position and therefore depends on the ids
 * running from 1 without a gap.
 */
#pragma once

// The model's sound event ids and the event names of the audio middleware's sound banks, through
// which the sound service plays them. The names must equal the banks' names.

#include <cstdint>
#include <string_view>

#include "json/contracts/enum_names.h"

namespace game {

// None has no event. Ids 15 to 28 are spelled Workbrench, those from 41 Workbench.
enum class SoundEventId : int32_t {
  // Lies before the table's first position: EventName fails its range test for 0 and throws,
  // rather than reading index -1.
  None = 0,
  // The first id with a table row: 1 minus 1 gives index 0.
  PauseAll = 1,
  ResumeAll = 2,
  // The event name ends in capitals, take_damage_NPC, and so does the one for id 4,
  // take_damage_OBJ.
  TakeDamageNpc = 3,
  TakeDamageObj = 4,
  ChopDownTree = 5,
  // Its event is attack_melee. The two names share no word, so the table row is the only link
  // between them.
  Hit = 6,
  // The event name turns the words round, chest_open. The chest equipment slot is a separate id,
  // 33.
  OpenChest = 7,
  ClothesPutOn = 8,
  ItemSelect = 9,
  // Water, food and soup use the btn_use_ prefix; UseMedicine, id 53, does not follow them.
  UseWater = 10,
  UseFood = 11,
  UseSoup = 12,
  // On and Off become start and stop in the event names: low_hp_start and low_hp_stop.
  LowHpOn = 13,
  LowHpOff = 14,
  // The Start ending of the workbench ids has no counterpart in their event names; this one is
  // just btn_campfire.
  WorkbrenchCampfireStart = 15,
  WorkbrenchTilledFieldStart = 16,
  WorkbrenchShrineOfMaraStart = 17,
  WorkbrenchSmeltingKilnStart = 18,
  // Shortened to take_damage_CHAR in the event name, and numbered apart from the other damage ids,
  // 3 and 4.
  TakeDamageCharacter = 19,
  // Unlike the workbench ids, this one keeps its ending, amb_snow_start, since a separate stop
  // event follows.
  AmbSnowStart = 20,
  AmbSnowStop = 21,
  // The event is btn_Spring with a capital S, while btn_tilledField starts small after the prefix.
  // Names cannot be derived from the members by a rule, so copy them exactly.
  WorkbrenchSpringStart = 22,
  WorkbrenchSmokehouseStart = 23,
  WorkbrenchMasonsTableStart = 24,
  WorkbrenchTanneryStart = 25,
  WorkbrenchLoomStart = 26,
  WorkbrenchForgeStart = 27,
  WorkbrenchCarpentersBenchStart = 28,
  // Its event is collect_finish, another name that cannot be guessed from the member.
  NoResourcesToCollect = 29,
  ToolBroken = 30,
  // For the slot ids, 31 to 40, the event is the member's name with an underscore after
  // SlotEquipped, as in SlotEquipped_Backpack.
  SlotEquippedBackpack = 31,
  SlotEquippedBelt = 32,
  SlotEquippedChest = 33,
  SlotEquippedFeet = 34,
  SlotEquippedGloves = 35,
  SlotEquippedHead = 36,
  SlotEquippedLegs = 37,
  SlotEquippedWeapon = 38,
  SlotEquippedFuel = 39,
  SlotEquippedTransportBackpack = 40,
  WorkbenchAlchemyStationStart = 41,
  WorkbenchApothecaryTableStart = 42,
  WorkbenchBrewingCaskStart = 43,
  WorkbenchCircleOfPowerStart = 44,
  WorkbenchCraftsmanTableStart = 45,
  WorkbenchRabbitPenStart = 46,
  WorkbenchReliquaryStart = 47,
  // The event drops the s, btn_runesmithTable, although btn_masonsTable keeps it.
  WorkbenchRunesmithsTableStart = 48,
  WorkbenchSacredGroundStart = 49,
  WorkbenchSheepPenStart = 50,
  WorkbenchWellPoleStart = 51,
  // The event is ToolRepair, without the Start ending, a prefix or underscores.
  ToolRepairStart = 52,
  UseMedicine = 53,
  ResetFilters = 54,
  CardFlip = 55,
  // The highest id. A further one takes 57, and the table, the JSON list and the 56 in EventName's
  // static_assert must change with it.
  QuestCompleted = 56,
};
// Names the members for JSON, None included. The list is kept by hand, so a member added to the
// enum must be added here too.
JSON_ENUM(SoundEventId, None, PauseAll, ResumeAll, TakeDamageNpc, TakeDamageObj, ChopDownTree, Hit,
          OpenChest, ClothesPutOn, ItemSelect, UseWater, UseFood, UseSoup, LowHpOn, LowHpOff,
          WorkbrenchCampfireStart, WorkbrenchTilledFieldStart, WorkbrenchShrineOfMaraStart,
          WorkbrenchSmeltingKilnStart, TakeDamageCharacter, AmbSnowStart, AmbSnowStop,
          WorkbrenchSpringStart, WorkbrenchSmokehouseStart, WorkbrenchMasonsTableStart,
          WorkbrenchTanneryStart, WorkbrenchLoomStart, WorkbrenchForgeStart,
          WorkbrenchCarpentersBenchStart, NoResourcesToCollect, ToolBroken, SlotEquippedBackpack,
          SlotEquippedBelt, SlotEquippedChest, SlotEquippedFeet, SlotEquippedGloves,
          SlotEquippedHead, SlotEquippedLegs, SlotEquippedWeapon, SlotEquippedFuel,
          SlotEquippedTransportBackpack, WorkbenchAlchemyStationStart,
          WorkbenchApothecaryTableStart, WorkbenchBrewingCaskStart, WorkbenchCircleOfPowerStart,
          WorkbenchCraftsmanTableStart, WorkbenchRabbitPenStart, WorkbenchReliquaryStart,
          WorkbenchRunesmithsTableStart, WorkbenchSacredGroundStart, WorkbenchSheepPenStart,
          WorkbenchWellPoleStart, ToolRepairStart, UseMedicine, ResetFilters, CardFlip,
          QuestCompleted);

// Groups the constant table with its lookup; there is no state, so the deleted constructor rules
// out pointless instances.
class SoundEventIdExtensions final {
 public:
  SoundEventIdExtensions() = delete;

  // One table row. The id repeats what the position already says, which lets EventName check the
  // order.
  struct Entry {
    SoundEventId id;
    // Views a string literal, so the view that EventName returns stays valid for the whole run.
    std::string_view eventName;
  };
  // In id order, 1 to 56.
  static constexpr Entry kEventNames[] = {
      {SoundEventId::PauseAll, "pause_all"},
      {SoundEventId::ResumeAll, "resume_all"},
      {SoundEventId::TakeDamageNpc, "take_damage_NPC"},
      {SoundEventId::TakeDamageObj, "take_damage_OBJ"},
      {SoundEventId::ChopDownTree, "chop_down_tree"},
      {SoundEventId::Hit, "attack_melee"},
      {SoundEventId::OpenChest, "chest_open"},
      {SoundEventId::ClothesPutOn, "clothes_put_on"},
      {SoundEventId::ItemSelect, "item_select"},
      {SoundEventId::UseWater, "btn_use_water"},
      {SoundEventId::UseFood, "btn_use_food"},
      {SoundEventId::UseSoup, "btn_use_soup"},
      {SoundEventId::LowHpOn, "low_hp_start"},
      {SoundEventId::LowHpOff, "low_hp_stop"},
      {SoundEventId::WorkbrenchCampfireStart, "btn_campfire"},
      {SoundEventId::WorkbrenchTilledFieldStart, "btn_tilledField"},
      {SoundEventId::WorkbrenchShrineOfMaraStart, "btn_shrineOfMara"},
      {SoundEventId::WorkbrenchSmeltingKilnStart, "btn_smeltingKiln"},
      {SoundEventId::TakeDamageCharacter, "take_damage_CHAR"},
      {SoundEventId::AmbSnowStart, "amb_snow_start"},
      {SoundEventId::AmbSnowStop, "amb_snow_stop"},
      {SoundEventId::WorkbrenchSpringStart, "btn_Spring"},
      {SoundEventId::WorkbrenchSmokehouseStart, "btn_smokehouse"},
      {SoundEventId::WorkbrenchMasonsTableStart, "btn_masonsTable"},
      {SoundEventId::WorkbrenchTanneryStart, "btn_tannery"},
      {SoundEventId::WorkbrenchLoomStart, "btn_loom"},
      {SoundEventId::WorkbrenchForgeStart, "btn_forge"},
      {SoundEventId::WorkbrenchCarpentersBenchStart, "btn_carpentersBench"},
      {SoundEventId::NoResourcesToCollect, "collect_finish"},
      {SoundEventId::ToolBroken, "tool_broken"},
      {SoundEventId::SlotEquippedBackpack, "SlotEquipped_Backpack"},
      {SoundEventId::SlotEquippedBelt, "SlotEquipped_Belt"},
      {SoundEventId::SlotEquippedChest, "SlotEquipped_Chest"},
      {SoundEventId::SlotEquippedFeet, "SlotEquipped_Feet"},
      {SoundEventId::SlotEquippedGloves, "SlotEquipped_Gloves"},
      {SoundEventId::SlotEquippedHead, "SlotEquipped_Head"},
      {SoundEventId::SlotEquippedLegs, "SlotEquipped_Legs"},
      {SoundEventId::SlotEquippedWeapon, "SlotEquipped_Weapon"},
      {SoundEventId::SlotEquippedFuel, "SlotEquipped_Fuel"},
      {SoundEventId::SlotEquippedTransportBackpack, "SlotEquipped_TransportBackpack"},
      {SoundEventId::WorkbenchAlchemyStationStart, "btn_alchemyStation"},
      {SoundEventId::WorkbenchApothecaryTableStart, "btn_apothecaryTable"},
      {SoundEventId::WorkbenchBrewingCaskStart, "btn_brewingCask"},
      {SoundEventId::WorkbenchCircleOfPowerStart, "btn_circleOfPower"},
      {SoundEventId::WorkbenchCraftsmanTableStart, "btn_craftsmanTable"},
      {SoundEventId::WorkbenchRabbitPenStart, "btn_rabbitPen"},
      {SoundEventId::WorkbenchReliquaryStart, "btn_reliquary"},
      {SoundEventId::WorkbenchRunesmithsTableStart, "btn_runesmithTable"},
      {SoundEventId::WorkbenchSacredGroundStart, "btn_sacredGround"},
      {SoundEventId::WorkbenchSheepPenStart, "btn_sheepPen"},
      {SoundEventId::WorkbenchWellPoleStart, "btn_wellPole"},
      {SoundEventId::ToolRepairStart, "ToolRepair"},
      {SoundEventId::UseMedicine, "UseMedicine"},
      {SoundEventId::ResetFilters, "reset_filters"},
      {SoundEventId::CardFlip, "card_flip"},
      {SoundEventId::QuestCompleted, "quest_completed"},
  };

  // The event name of `id`; an id without an entry (None among them) is a caller error, a
  // KeyNotFoundException. Where an id comes from data, check for None first.
  static std::string_view EventName(SoundEventId id);
};

}  // namespace game
