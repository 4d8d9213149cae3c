// The scene object type ids: their values and printed names.

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace game {
namespace {

// One expected id: the enum member, the number it must have and the text ToString must give for
// it. The first test checks these rows one by one. The second works without them: it sweeps a
// range of numbers and counts those that print as something other than digits. A changed value or
// name of a listed member fails the first test, and an added or removed member in that range
// changes the count of the second.
struct IdCase {
  SceneObjectTypeId id;
  int32_t value;
  // Compared byte for byte. The RuinedAr row ends in two escaped bytes, so typing a plain ASCII
  // letter there would no longer match.
  const char* name;
};

// The first and last member of each run, and a few inside, by their values as the table lists
// them.
const IdCase kIds[] = {
    {SceneObjectTypeId::Fake1, -2, "Fake1"},
    {SceneObjectTypeId::Fake, -1, "Fake"},
    {SceneObjectTypeId::Player, 1, "Player"},
    {SceneObjectTypeId::BrokenBed, 50, "BrokenBed"},
    {SceneObjectTypeId::GoblinWarrior, 51, "GoblinWarrior"},
    {SceneObjectTypeId::PlayerExtraWoman4, 90, "PlayerExtraWoman4"},
    {SceneObjectTypeId::FrogKingL, 91, "FrogKingL"},
    {SceneObjectTypeId::FrogKingLCorpse, 105, "FrogKingLCorpse"},
    {SceneObjectTypeId::SpiderQueenLCorpse, 118, "SpiderQueenLCorpse"},
    {SceneObjectTypeId::PlayerCorpse, 25001, "PlayerCorpse"},
    {SceneObjectTypeId::PlayerExtraWoman3Corpse, 25077, "PlayerExtraWoman3Corpse"},
    {SceneObjectTypeId::CarpentersBench, 50001, "CarpentersBench"},
    {SceneObjectTypeId::ThiefsTable, 50030, "ThiefsTable"},
    {SceneObjectTypeId::CarpentersBench2, 50040, "CarpentersBench2"},
    {SceneObjectTypeId::Tannery2, 50049, "Tannery2"},
    {SceneObjectTypeId::PeddlersWagonPh6, 50211, "PeddlersWagonPh6"},
    {SceneObjectTypeId::Mews, 100001, "Mews"},
    {SceneObjectTypeId::WyvernTrapLootbox, 100035, "WyvernTrapLootbox"},
    {SceneObjectTypeId::CartWithChest1Lootbox, 100037, "CartWithChest1Lootbox"},
    {SceneObjectTypeId::SmallChest2PvPLootbox, 100075, "SmallChest2PvPLootbox"},
    {SceneObjectTypeId::BottomlessChest5PvPLootbox, 100094, "BottomlessChest5PvPLootbox"},
    {SceneObjectTypeId::Touchstone, 150001, "Touchstone"},
    {SceneObjectTypeId::Bed, 150007, "Bed"},
    {SceneObjectTypeId::RuinedArс, 150022, "RuinedAr\xd1\x81"},
    {SceneObjectTypeId::BedDecor, 150029, "BedDecor"},
    {SceneObjectTypeId::RushFloor, 200001, "RushFloor"},
    {SceneObjectTypeId::BrickWindow, 200031, "BrickWindow"},
    {SceneObjectTypeId::PineTreeSmall, 250001, "PineTreeSmall"},
    {SceneObjectTypeId::StoneBlocker, 250027, "StoneBlocker"},
    {SceneObjectTypeId::WolfTrap, 300001, "WolfTrap"},
    {SceneObjectTypeId::MosquitoTrap, 300008, "MosquitoTrap"},
    {SceneObjectTypeId::Horse, 350001, "Horse"},
    {SceneObjectTypeId::Dragon, 350003, "Dragon"},
    {SceneObjectTypeId::Stable2, 375001, "Stable2"},
    {SceneObjectTypeId::Strongbox, 400001, "Strongbox"},
    {SceneObjectTypeId::SmallChest2, 400006, "SmallChest2"},
    {SceneObjectTypeId::Locker2, 400010, "Locker2"},
    {SceneObjectTypeId::BottomlessChest5, 400025, "BottomlessChest5"},
    {SceneObjectTypeId::PineLog, 450001, "PineLog"},
    {SceneObjectTypeId::TutorialStone, 450004, "TutorialStone"},
    {SceneObjectTypeId::CaveEntrance, 500001, "CaveEntrance"},
    {SceneObjectTypeId::BasementExit, 500006, "BasementExit"},
    {SceneObjectTypeId::GoblinBossSpawner, 510007, "GoblinBossSpawner"},
    {SceneObjectTypeId::UndeadBossSpawner, 510012, "UndeadBossSpawner"},
    {SceneObjectTypeId::FrogOpen, 550001, "FrogOpen"},
    {SceneObjectTypeId::BrokenFountain1, 550026, "BrokenFountain1"},
};

TEST(SceneObjectTypeIdTest, EachRunsEndsAndSomeInnerMembersHaveTheirValuesAndNames) {
  for (const IdCase& c : kIds) {
    // The checks below are the same lines for each row, so the trace is what tells which member
    // failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int32_t>(c.id), c.value);
    EXPECT_EQ(ToString(c.id), c.name);
  }
}

TEST(SceneObjectTypeIdTest, ThereAre667NamedValuesAndEveryOtherValuePrintsAsItsNumber) {
  int32_t named = 0;
  // The range takes in the whole table, from -2 up to 550026, with room on both sides for members
  // outside the runs.
  for (int32_t value = -100; value <= 600000; ++value) {
    // A value is named when its printed form differs from its digits: 1 prints as Player and is
    // counted, 0 prints as "0" and is not.
    if (ToString(static_cast<SceneObjectTypeId>(value)) != std::to_string(value)) ++named;
  }
  EXPECT_EQ(named, 667);

  // Mostly neighbours of the runs' ends and gaps inside them: 119 follows 118, 25078 follows
  // 25077, and 100036 lies between the named 100035 and 100037. The two int32 limits lie outside
  // the sweep above.
  const int32_t unnamed[] = {0,      -3,     119,    25000,     25078,    100036,
                             375000, 510006, 550027, INT32_MIN, INT32_MAX};
  for (int32_t value : unnamed) {
    EXPECT_EQ(ToString(static_cast<SceneObjectTypeId>(value)), std::to_string(value));
  }
}

}  // namespace
}  // namespace game
