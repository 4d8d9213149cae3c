/*
 * Turns a blueprint id into its printed name without storing 894 strings. The item list and its
 * part counts are expanded at compile time into a table of item, level and part, where the entry
 * at index value - 1 belongs to that value. ToString looks the entry up and joins the pieces, so
 * the list order and the loop order together fix which number means which blueprint.
 */
#include "game/models/gameplay/ids/crafting/blueprint_id.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {
namespace {

struct BlueprintItem {
  std::string_view name;
  int32_t parts;  // blueprints each upgrade level needs
};

// The order is part of the id scheme: inserting, removing or moving an item, or changing its part
// count, renumbers the blueprints that follow.
constexpr BlueprintItem kBlueprintItems[] = {
    {"StoneAxe", 2},
    {"Pickaxe", 2},
    {"Club", 2},
    {"Tunic", 3},
    {"Cap", 2},
    {"Trousers", 3},
    {"Footwraps", 2},
    {"Handwraps", 2},
    {"Sling", 3},
    {"HardenedSpear", 3},
    {"PaddedShirt", 3},
    {"Hood", 2},
    {"PaddedTrousers", 3},
    {"SurvivalistBoots", 2},
    {"WristGuards", 2},
    {"Torch", 3},
    {"LeatherJerkin", 4},
    {"FeltCap", 3},
    {"LeatherTrousers", 4},
    {"Longbow", 3},
    {"SturdyBoots", 3},
    {"LeatherGloves", 3},
    {"LeatherScale", 4},
    {"ReinforcedHelm", 3},
    {"PyromancersRing", 4},
    {"ReinforcedBoots", 3},
    {"ReinforcedGloves", 3},
    {"LeatherScaleTrousers", 4},
    {"CruelBludgeon", 4},
    {"StuddedArmor", 5},
    {"StuddedHelm", 4},
    {"IronPickaxe", 3},
    {"IronAxe", 3},
    {"HeavyBoots", 4},
    {"StuddedGloves", 4},
    {"StuddedTrousers", 5},
    {"Crossbow", 4},
    {"BarbarianFurs", 5},
    {"BarbarianHelm", 4},
    {"ShortSword", 5},
    {"BarbarianBoots", 4},
    {"BarbarianGloves", 4},
    {"BarbarianTrousers", 5},
    {"Dagger", 5},
    {"Chainmail", 6},
    {"ChainmailLeggings", 6},
    {"Morningstar", 5},
    {"ArmoredBoots", 5},
    {"IronHelm", 5},
    {"Wand", 5},
    {"WarGauntlets", 5},
    {"AshWand", 5},
    {"PlateArmor", 6},
    {"KnightsBoots", 6},
    {"Greaves", 6},
    {"LongSword", 6},
    {"PlateGauntlets", 6},
    {"HeavyHelm", 6},
    {"MagiciansStaff", 6},
    {"EnchantedArmor", 6},
    {"EnchantedBoots", 6},
    {"EnchantedGreaves", 6},
    {"Poleaxe", 6},
    {"EnchantedGloves", 6},
    {"EnchantedCrown", 6},
    {"WizardsStaff", 6},
    {"LightningAmulet", 6},
    {"BladeOfWeor", 6},
    {"InfernalHex", 6},
    {"BatteringSymbol", 6},
};

constexpr int32_t kBlueprintLevels = 3;
// Must be no smaller than the largest part count above. A smaller value would leave the table's
// tail at its zero defaults, and the size check would still pass, since the size comes from the
// part counts.
constexpr int32_t kBlueprintMaxParts = 6;

// The item and the level and part of each value: levels 1 to 3, within a level parts 1 to 6,
// within a part the items in list order, leaving out an item with fewer parts.
struct BlueprintName {
  int16_t item = 0;
  int8_t level = 0;
  int8_t part = 0;
};

constexpr size_t CountBlueprints() {
  size_t count = 0;
  for (const BlueprintItem& item : kBlueprintItems) count += static_cast<size_t>(item.parts);
  return count * kBlueprintLevels;
}

constexpr auto MakeBlueprintNames() {
  std::array<BlueprintName, CountBlueprints()> names{};
  size_t next = 0;
  for (int32_t level = 1; level <= kBlueprintLevels; ++level) {
    for (int32_t part = 1; part <= kBlueprintMaxParts; ++part) {
      for (size_t item = 0; item < std::size(kBlueprintItems); ++item) {
        // Parts 1 and 2 exist for each of the 70 items, so values 1 to 70 are part 1 and 71 to 140
        // part 2 of level 1; 141 skips StoneAxe, Pickaxe and Club and is Tunic1_3.
        if (kBlueprintItems[item].parts < part) continue;
        names[next++] = BlueprintName{static_cast<int16_t>(item), static_cast<int8_t>(level),
                                      static_cast<int8_t>(part)};
      }
    }
  }
  return names;
}

constexpr auto kBlueprintNames = MakeBlueprintNames();
// The part counts add up to 298 per level, times 3 levels. This catches a changed total, not a
// changed order.
static_assert(kBlueprintNames.size() == 894);

}  // namespace

std::string ToString(BlueprintId id) {
  const auto value = static_cast<int32_t>(id);
  // The lower bound is tested first, on the signed value, so zero and negatives never reach the
  // cast.
  if (value < 1 || static_cast<size_t>(value) > kBlueprintNames.size()) {
    return std::to_string(value);
  }
  // Values start at 1 and the array at 0: 71 reads index 70, which gives StoneAxe1_2, and 299
  // opens level 2 with StoneAxe2_1.
  const BlueprintName& named = kBlueprintNames[static_cast<size_t>(value) - 1];
  std::string name(kBlueprintItems[named.item].name);
  name += std::to_string(named.level);
  name += '_';
  name += std::to_string(named.part);
  return name;
}

}  // namespace game
