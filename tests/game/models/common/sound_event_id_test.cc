/*
 * Checks the mapping from sound event ids to bank names against a second, hand-written list. Ids
 * run from 1 to 56 without gaps, and a lookup outside that range throws. A few named enumerators
 * are checked separately, which ties the names to their numbers as well.
 */
#include "game/models/common/sound_event_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/exceptions.h"

namespace game {
namespace {

// The sound banks' names, by id from 1, written out apart from the code's table.
const char* const kBankNames[] = {
    "pause_all",
    "resume_all",
    "take_damage_NPC",
    "take_damage_OBJ",
    "chop_down_tree",
    "attack_melee",
    "chest_open",
    "clothes_put_on",
    "item_select",
    "btn_use_water",
    "btn_use_food",
    "btn_use_soup",
    "low_hp_start",
    "low_hp_stop",
    "btn_campfire",
    "btn_tilledField",
    "btn_shrineOfMara",
    "btn_smeltingKiln",
    "take_damage_CHAR",
    "amb_snow_start",
    "amb_snow_stop",
    "btn_Spring",
    "btn_smokehouse",
    "btn_masonsTable",
    "btn_tannery",
    "btn_loom",
    "btn_forge",
    "btn_carpentersBench",
    "collect_finish",
    "tool_broken",
    "SlotEquipped_Backpack",
    "SlotEquipped_Belt",
    "SlotEquipped_Chest",
    "SlotEquipped_Feet",
    "SlotEquipped_Gloves",
    "SlotEquipped_Head",
    "SlotEquipped_Legs",
    "SlotEquipped_Weapon",
    "SlotEquipped_Fuel",
    "SlotEquipped_TransportBackpack",
    "btn_alchemyStation",
    "btn_apothecaryTable",
    "btn_brewingCask",
    "btn_circleOfPower",
    "btn_craftsmanTable",
    "btn_rabbitPen",
    "btn_reliquary",
    "btn_runesmithTable",
    "btn_sacredGround",
    "btn_sheepPen",
    "btn_wellPole",
    "ToolRepair",
    "UseMedicine",
    "reset_filters",
    "card_flip",
    "quest_completed",
};

TEST(SoundEventIdExtensionsTest, EveryIdHasItsBankName) {
  // Fixes the length before the loop indexes the array, so that a name dropped from the list stops
  // the test instead of causing a read past its end.
  ASSERT_EQ(std::size(kBankNames), 56u);
  for (int32_t id = 1; id <= 56; ++id) {
    SCOPED_TRACE(id);
    // Ids start at 1 and the array at 0, so id 1 is compared with "pause_all" and id 56 with
    // "quest_completed".
    EXPECT_EQ(SoundEventIdExtensions::EventName(static_cast<SoundEventId>(id)), kBankNames[id - 1]);
  }
  // The loop above uses numbers only and would not notice an enumerator with a wrong value. As the
  // bank names are all different, this one fixes Hit at 6, and the next three fix 29, 27 and 51.
  EXPECT_EQ(SoundEventIdExtensions::EventName(SoundEventId::Hit), "attack_melee");
  EXPECT_EQ(SoundEventIdExtensions::EventName(SoundEventId::NoResourcesToCollect),
            "collect_finish");
  EXPECT_EQ(SoundEventIdExtensions::EventName(SoundEventId::WorkbrenchForgeStart), "btn_forge");
  EXPECT_EQ(SoundEventIdExtensions::EventName(SoundEventId::WorkbenchWellPoleStart),
            "btn_wellPole");
}

TEST(SoundEventIdExtensionsTest, IdsWithoutAnEntryAreKeyNotFound) {
  // Covers both neighbours of the valid range, 0 and 57, as well as a negative id and one far
  // beyond the end.
  for (int32_t id : {0, 57, -1, 1000}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(SoundEventIdExtensions::EventName(static_cast<SoundEventId>(id)),
                 base::KeyNotFoundException);
  }
}

}  // namespace
}  // namespace game
