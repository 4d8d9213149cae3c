#pragma once

// The scene bed (inventory_scene_bed.h) made a crafting world. The bench type 50001
// accelerates by 0.5 and its storage type has Crafting slots 5-6; the bench 7's storage 12 holds
// wood 4 (slot 0) and stone 3 (slot 1). The chair 70001 may be placed twice. Recipes: 5 at the
// bench 50001 (60 s: 2 wood and 1 stone make 4 arrows 7); on the hero, all from level 1 and
// visible unless told: 6 (2 s, 3 experience: 20 stone make 5 arrows; its next is 9, opened by
// the blueprints 1 and 2), 9 (3 s: 1 wood makes 1 arrow; after 6), 8 (25 stone and 25 stone make
// 1 arrow), 10 (1 wood makes the chair 20), 11 (no level), 12 (hidden), 13 (an ingredient count
// of 0). Blueprints 1 and 2; boosts cost 0.1 crystals a second, at least 1.

#include <memory>
#include <stdexcept>
#include <string>

#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "support/inventory_scene_bed.h"

namespace game::test {

inline std::string CraftingBedReplaced(std::string text, const std::string& from,
                                       const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("crafting bed: no " + from);
  return text.replace(at, from.size(), to);
}

inline std::string CraftingBedStatics() {
  std::string text = kSceneBedStatics;
  text = CraftingBedReplaced(
      text, R"("cr":{"r":[{"d":5,"r":7,"a":4,"x":10,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]}}]})",
      R"("cr":{"b":0.1,"m":1,"u":[{"i":1,"x":2.5},{"i":2,"x":1}],"r":[)"
      R"({"d":5,"r":7,"a":4,"b":50001,"l":1,"v":true,"c":60,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]}},)"
      R"({"d":6,"r":7,"a":5,"l":1,"v":true,"c":2,"x":3,"n":9,"u":{"b":[1,2]},"i":{"x":[{"i":6,"c":20}]}},)"
      R"({"d":9,"r":7,"a":1,"l":1,"v":true,"c":3,"p":6,"i":{"x":[{"i":3,"c":1}]}},)"
      R"({"d":8,"r":7,"a":1,"l":1,"v":true,"c":2,"i":{"x":[{"i":6,"c":25},{"i":6,"c":25}]}},)"
      R"({"d":10,"r":20,"a":1,"l":1,"v":true,"c":2,"i":{"x":[{"i":3,"c":1}]}},)"
      R"({"d":11,"r":7,"a":1,"v":true,"c":2,"i":{"x":[{"i":3,"c":1}]}},)"
      R"({"d":12,"r":7,"a":1,"l":1,"c":2,"i":{"x":[{"i":3,"c":1}]}},)"
      R"({"d":13,"r":7,"a":1,"l":1,"v":true,"c":2,"i":{"x":[{"i":3,"c":0}]}}]})");
  text = CraftingBedReplaced(text, R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5}]})",
                             R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},)"
                             R"({"i":1,"s":5,"e":7}]})");
  text =
      CraftingBedReplaced(text, R"({"i":50001,"b":{"e":{}})", R"({"i":50001,"b":{"e":{"a":0.5}})");
  text = CraftingBedReplaced(text, R"({"i":70001,"f":{},"n":20,"a":1})",
                             R"({"i":70001,"f":{},"n":20,"a":1,"pr":{"c":2}})");
  return text;
}

inline std::string CraftingBedSector() {
  return CraftingBedReplaced(
      SceneBedSector(),
      R"("12":{"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":4}}}})",
      R"("12":{"i":12,"y":250010,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
      R"("s":{"1":{"i":1,"t":3,"s":{"c":4}},"2":{"i":2,"t":6,"s":{"c":3}}}})");
}

// The crafting world for the model tests.
struct CraftingBed : PlayerWorld {
  CraftingBed() : PlayerWorld(CraftingBedStatics()) {
    FillSceneBedData(*data, CraftingBedSector(), kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    Rebuild();
  }
};

}  // namespace game::test
