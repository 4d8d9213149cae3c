#pragma once

// A player's sector with a thief's table for the PvP chest tests: the static rows of the chests,
// the table and the boosts, and the sector's JSON with a chest in the table's open slot or none.

#include <cstdint>
#include <string>

#include "base/date_time.h"

namespace game::test {

inline const base::DateTime kOrderNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Stone 6 (recycled for 4 soft currency, bank good 501), wood 3 and the PvP chest 20, which opens
// in 90 minutes and expires 60 after it was taken. The thief's table 50030 has a bonus of 0.5 and
// keeps storage 250030: Regular 0-9, PvpChestStore 10-11, PvpChestOpen 12, Upgrade 13. Boosts
// cost 3 crystals a minute; stolen items are kept 7 days.
inline std::string OrderStatics(const std::string& bonus = "0.5") {
  return R"({"client_localization":{},"h":{"li":[{"e":1000}]},)"
         R"("ra":{"c":2,"y":3,"h":6048000000000},"d":{"i":[{"i":501,"v":{"i":6}}]},)"
         R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20},"y":{"s":4}},)"
         R"({"i":20,"t":{"m":1},"v":{"e":60,"o":90},"e":50100}],)"
         R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":5}]},{"i":2,"r":[{"i":100,"s":0,"e":1}]},)"
         R"({"i":250020,"r":[{"i":0,"s":0,"e":8}]},)"
         R"({"i":250030,"r":[{"i":0,"s":0,"e":10},{"i":8,"s":10,"e":12},{"i":9,"s":12,"e":13},)"
         R"({"i":5,"s":13,"e":14}]}]},)"
         R"("s":{"d":3,"s":[{"i":1,"x":{}},{"i":50100,"b":{"v":{"r":50101}}},)"
         R"({"i":50101,"st":{"t":250020}},{"i":50030,"nl":50031,"st":{"t":250030},"b":{},"h":{"b":)" +
         bonus +
         R"(}},{"i":50031,"pl":50030,"st":{"t":250030},"b":{},"h":{"b":1}}],)"
         R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";
}

// A chest of two stolen stacks (wood 3 and stone 2 at half durability), or of none.
inline std::string OrderChest(int32_t id, bool empty = false) {
  const std::string goods = empty ? "[]" : R"([{"t":3,"c":3},{"t":6,"c":2,"d":0.5}])";
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) +
         R"(,"t":20,"s":{"c":1},"v":{"u":9001,"i":)" + goods + R"(,"w":)" +
         std::to_string(kOrderNow.ToUnixTimeMilliseconds() + 60 * 60000) + "}}";
}

// The sector's container 3 with the table (object 2) of type `table` and its storage 20: stone 5
// at 0, a chest at 10 and, when `opened`, the chest 3 at 12.
inline std::string OrderScene(bool opened, int32_t table = 50030, bool empty = false) {
  std::string slots = R"([{"i":0,"m":1},{"i":10,"m":2})";
  std::string items = R"("1":{"i":1,"t":6,"s":{"c":5}},)" + OrderChest(2);
  if (opened) {
    slots += R"(,{"i":12,"m":3})";
    items += "," + OrderChest(3, empty);
  }
  return R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":50,"ic":{"i":3,"n":21,"g":{)"
         R"("20":{"i":20,"y":250030,"x":4,"t":)" +
         slots + R"(],"s":{)" + items +
         R"(}}}},"so":{"1":{"i":1,"t":1,"p":{"p":{"x":5.5,"y":5.5},"a":0},"x":{"i":7}},)"
         R"("2":{"i":2,"t":)" +
         std::to_string(table) + R"(,"p":{"p":{"x":6.5,"y":5.5},"a":0},"st":{"i":20},"b":{}}}}})";
}

}  // namespace game::test
