#pragma once

// A player 7 for the transports' rules: the sector (scene 1, type 700) at (100, 100) with two
// stables, two PvE locations of group 1 (entrance 9 at (104, 103), then 10) and a location 11
// without a group at (110, 100). The hero stands on the map at the sector with 40 energy; horse 1
// is inactive with 20 energy, horse 2 active (until +5 h) with 30, both standing at the sector,
// each with its storage of 2 fuel slots in the transports' container (horse 1's holds 5 fuel);
// horse 2's stable is being upgraded until +1 min. The horse type: 2 s a cell, 40 energy, charges
// of one fuel (item 50) adding 4 h up to 10 h; mounting and dismounting take 1 s. The sector's
// container 3 holds an empty furniture storage; object type 77 stands for item 61, whose next level
// is 62. The PvE map has a forest (800, difficulty 3, wood 2) on even cells across and empty tiles
// on odd ones; the sector's type has the fixed difficulty 2. The model clock is kTransportsNow.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/map_services_bed.h"
#include "support/modules_user.h"

namespace game::test {

// 2026-06-01 12:00:00 UTC.
inline constexpr int64_t kTransportsNowMs = 1'780'315'200'000;
inline const base::DateTime kTransportsNow =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kTransportsNowMs);

inline std::string TransportsMs(int64_t secondsFromNow) {
  return std::to_string(kTransportsNowMs + secondsFromNow * 1000);
}

inline constexpr const char* kTransportsStatic = R"({
  "h":{"li":[{"e":0,"m":50,"y":2}]},
  "i":{"s":[{"i":30,"r":[{"i":204,"s":0,"e":2}]},{"i":4,"r":[{"i":0,"s":0,"e":20}]}],
       "i":[{"i":50,"t":{"m":20}},{"i":61,"x":62},{"i":62,"p":61}]},
  "tr":{"t":[{"i":1,"s":30,"o":2,"p":6,"a":{"c":360000000000,"i":{"50":1},"t":144000000000},
              "e":{"e":40,"p":3}}],"m":1,"d":1},
  "m":{"c":5,"r":1,"e":2,"l":{"g":10},"m":{"g":2},"s":50000000,"j":[{"d":40,"e":163,"s":[]}]},
  "p":{"m":{"Size":{"x":2,"y":1},"Tiles":[{"s":{"i":800}},{}]}},
  "s":{"s":[{"i":60,"b":{"s":{"i":1}}},{"i":77,"n":61}],"t":[{"i":700},{"i":800,"p":{"f":3,"w":2}}],
       "v":[],"b":[],"x":{"d":{"0":{"l":[1,2,3],"r":{"700":2}}}}}})";

inline std::string TransportsPlayer() {
  return std::string(R"({"t":)") + TransportsMs(0) + R"(,
  "cc":{"r":{"g":50}},
  "cd":{"r":1000,"v":1000},
  "ac":{"lv":1,"b":{"hp":5}},
  "md":{"s":{"1":{"p":{"x":100,"y":100}},"9":{"p":{"x":104,"y":103},"k":1},
             "10":{"p":{"x":105,"y":103},"k":1},"11":{"p":{"x":110,"y":100},"k":1}},
        "e":40,"so":{"o":{"i":7,"t":0},"s":1}},
  "sd":{"so":{"i":1,"t":700,"sx":10,"sy":10,
              "ic":{"i":3,"n":2,"g":{"1":{"i":1,"y":4,"x":1,"t":[],"s":{}}}},
              "so":{"5":{"i":5,"t":60,"p":{"p":{"x":2,"y":2}},"b":{"s":{"i":1}}},
                    "6":{"i":6,"t":60,"p":{"p":{"x":5,"y":2}},"b":{"s":{"i":2}},
                         "sa":{"u":{"s":)" +
         TransportsMs(-60) + R"(,"f":)" + TransportsMs(60) + R"(}}}}},
        "sp":[{"i":9,"t":800,"sx":10,"sy":10,"h":1},{"i":10,"t":800,"sx":10,"sy":10,"h":1},
              {"i":11,"t":800,"sx":10,"sy":10}],
        "sc":[{"i":1,"t":1,"e":9,"r":{"1":9,"2":10}}]},
  "tr":{"n":3,"t":[{"i":1,"t":1,"s":1,"e":{"e":20},"o":{"f":{"i":7,"t":0},"h":1}},
                   {"i":2,"t":1,"s":2,"e":{"e":30},"a":{"f":)" +
         TransportsMs(-3600) + R"(,"u":)" + TransportsMs(5 * 3600) + R"(},
                    "o":{"f":{"i":7,"t":0},"h":1}}],
        "i":{"i":2,"n":3,"g":{"1":{"i":1,"y":30,"x":2,"t":[{"i":0,"m":1}],
                                   "s":{"1":{"i":1,"t":50,"s":{"c":5}}}},
                              "2":{"i":2,"y":30,"x":1,"t":[],"s":{}}}}}})";
}

class TransportsBed : public MapServicesBed {
 protected:
  TransportsBed() : MapServicesBed(kTransportsStatic, kTransportsNow) { SignIn(); }
  ~TransportsBed() {
    if (user) user->Dispose();
  }

  // The player from TransportsPlayer() after `edit` changed its record.
  void SignIn(const std::function<void(UserGameData&)>& edit = {}) {
    if (user) user->Dispose();
    auto read = json::FromJsonStr<UserGameData>(TransportsPlayer());
    if (!read) throw std::runtime_error("the player did not read");
    data = std::make_shared<UserGameData>(std::move(*read));
    if (edit) edit(*data);
    user = std::make_shared<ModulesUser>(model, data);
    model.player = user;
    events->Deliver();
  }

  SpTransportsWrapper& Transports() { return *user->Transports(); }
  Transport& Horse(size_t index) { return *data->TransportData->Transports->at(index); }

  FakeGameplayModel model;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<ModulesUser> user;
};

}  // namespace game::test
