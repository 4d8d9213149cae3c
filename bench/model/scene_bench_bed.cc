#include "model/scene_bench_bed.h"

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace bench {

const char* const kSceneBenchStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000,"p":{"h":40},"u":20,"t":20,"r":10}]},)"
    R"("i":{"i":[{"i":20},{"i":21},)"
    R"({"i":30,"q":{"p":[100],"b":{"c":0.1,"i":0.04,"r":1,"a":1}}},)"
    R"({"i":31,"q":{"p":[101],"b":{"c":0.1,"i":0.04,"r":3,"a":1}}},)"
    R"({"i":32,"q":{"p":[102],"b":{"c":0.1,"i":0.04,"r":2,"a":1}}},)"
    R"({"i":33,"q":{"p":[103],"b":{"c":0.1,"i":0.04,"r":2,"a":1}}},)"
    R"({"i":34,"q":{"p":[104],"b":{"c":0.1,"i":0.04,"r":1,"a":1}}},)"
    R"({"i":35,"q":{"p":[105],"b":{"c":0.1,"i":0.04,"r":1,"a":1}}},)"
    R"({"i":36,"q":{"p":[106],"w":{},"b":{"c":0.2,"i":0.06,"a":12,"m":2,"md":1,"k":1.5,)"
    R"("q":0.4,"v":0.6}}},)"
    R"({"i":37,"q":{"p":[107],"b":{"c":0.5,"i":0.5,"a":50}}}],)"
    R"("s":[{"i":4,"r":[{"i":0,"s":0,"e":9}]},{"i":2,"r":[{"i":100,"s":0,"e":1},)"
    R"({"i":101,"s":1,"e":2},{"i":102,"s":2,"e":3},{"i":103,"s":3,"e":4},{"i":104,"s":4,"e":5},)"
    R"({"i":105,"s":5,"e":6},{"i":106,"s":6,"e":7},{"i":107,"s":7,"e":8}]}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":10,"m":{"p":{"h":10,"a":10},"td":2,"e":7}},)"
    R"({"i":11,"m":{"p":{"h":30,"a":12,"md":1,"r":4,"d":1,"c":0.8,"i":0.3,"m":2},"td":2,"e":9}},)"
    R"({"i":22,"b":{"p":{"a":5},"d":{"a":3}}},{"i":50,"r":{"m":{"d":5},"e":3}},)"
    R"({"i":52,"t":{},"st":{"t":4}},{"i":50030,"b":{"c":{}}},)"
    R"({"i":200002,"b":{"b":{"f":{}}}},{"i":200007,"b":{"p":{"h":50},"b":{"w":{}}}},)"
    R"({"i":400003,"nl":400004,"b":{"c":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400004,"pl":400003,"b":{"c":{}},"st":{"t":4},"sa":{"e":6}}],)"
    R"("t":[{"i":700},{"i":1}],"v":[],"b":[],"r":[]}})";

const base::DateTime kSceneBenchNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

namespace {

constexpr const char* kSceneBenchPlayer =
    R"("2002":{"i":2002,"t":1,"p":{"p":{"x":13,"y":1}},"si":{"i":{"n":{}}},"x":{"i":7}})";
// The player's container: the equipment storage with the eight items 30 to 37 in slots 0 to 7.
constexpr const char* kSceneBenchInventory =
    R"({"p":{"i":7,"n":4,"g":{"2":{"i":2,"y":2,"x":9,"t":[{"i":0,"m":1},{"i":1,"m":2},)"
    R"({"i":2,"m":3},{"i":3,"m":4},{"i":4,"m":5},{"i":5,"m":6},{"i":6,"m":7},{"i":7,"m":8}],)"
    R"("s":{"1":{"i":1,"t":30},"2":{"i":2,"t":31},"3":{"i":3,"t":32},"4":{"i":4,"t":33},)"
    R"("5":{"i":5,"t":34},"6":{"i":6,"t":35},"7":{"i":7,"t":36},"8":{"i":8,"t":37}}}}}})";

}  // namespace

int64_t SceneBenchMs(int64_t offset) { return kSceneBenchNow.ToUnixTimeMilliseconds() + offset; }

// The k-th of the 300 due times over the 7 days before now; pairs k, k+1 with k % 20 == 0 are
// equal.
int64_t SceneBenchDueMs(int k) {
  const int64_t week = 7 * 86400000LL;
  const int slot = k % 20 == 1 ? k - 1 : k;
  return SceneBenchMs(-week + week * (slot + 1) / 301);
}

// The type of the i-th object, in the proportions of a grown camp: a quarter resources, a
// quarter buildings, 15 % floors and walls, mobs, chests and treasures. Floors and walls take
// even places only, where no timed state below falls.
int32_t SceneBenchType(int i) {
  switch (i % 20) {
    case 0:
    case 2:
      return 200002;
    case 4:
      return 200007;
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
      return 50;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      return 22;
    case 13:
    case 14:
    case 15:
      return i % 2 ? 11 : 10;
    case 16:
    case 17:
      return 400003;
    default:
      return 52;
  }
}

// The sector's objects, idle; every 40th has a state reset 1 to 50 minutes ahead, and every
// 40th chest an upgrade finishing ahead, so the search reads due times that are not yet due.
//
// With `gap`, the normalization time lies 7 days back instead: 300 of the objects have a state
// reset or an upgrade due over the gap (every tenth pair at one time) and 50 are still ahead.
std::string SceneBenchSectorObjects(bool gap) {
  std::string objects;
  for (int i = 0; i < kSceneBenchObjects; ++i) {
    const int32_t id = i + 2;
    const int32_t type = SceneBenchType(i);
    if (i) objects += ',';
    objects += "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
               std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(i % kSceneBenchSide) +
               R"(,"y":)" + std::to_string(i / kSceneBenchSide * 2) + R"(}},"si":{"i":{"n":{}})";
    const bool due = gap && i % 6 == 1 && i / 6 < 300;
    if (due && type != 400003) {
      objects += R"(,"n":{"i":{"n":{}},"t":)" + std::to_string(SceneBenchDueMs(i / 6)) + "}";
    } else if (i % 40 == 7) {
      objects +=
          R"(,"n":{"i":{"n":{}},"t":)" + std::to_string(SceneBenchMs(60000 * (1 + i / 40))) + "}";
    }
    objects += "}";
    if (type == 10 || type == 11) objects += R"(,"m":{"b":{"hp":10}})";
    if (type == 200002) objects += R"(,"b":{"f":{}})";
    if (type == 200007) objects += R"(,"b":{"p":{"hp":50},"f":{}})";
    if (type == 400003) objects += R"(,"b":{"c":{}},"st":{"i":)" + std::to_string(id) + "}";
    if (due && type == 400003) {
      objects += R"(,"sa":{"u":{"s":)" + std::to_string(SceneBenchMs(-8 * 86400000LL)) +
                 R"(,"f":)" + std::to_string(SceneBenchDueMs(i / 6)) + "}}";
    } else if (type == 400003 && i % 40 == 16) {
      objects += R"(,"sa":{"u":{"s":)" + std::to_string(SceneBenchMs(-60000)) + R"(,"f":)" +
                 std::to_string(SceneBenchMs(3600000 + i)) + "}}";
    }
    objects += "}";
  }
  return objects;
}

// The sector's container with an empty storage of each chest.
std::string SceneBenchStorages() {
  std::string storages;
  for (int i = 0; i < kSceneBenchObjects; ++i) {
    if (SceneBenchType(i) != 400003) continue;
    const std::string id = std::to_string(i + 2);
    storages += (storages.empty() ? "\"" : ",\"") + id + R"(":{"i":)" + id + R"(,"y":4})";
  }
  return R"({"i":3,"n":)" + std::to_string(kSceneBenchObjects + 2) + R"(,"g":{)" + storages + "}}";
}

std::shared_ptr<game::StaticData> SceneBenchStaticData() {
  return std::make_shared<game::StaticData>(
      *json::FromJsonStr<game::StaticData>(kSceneBenchStatics));
}

void FillSceneBenchPlayer(game::UserGameData& data, bool gap) {
  data.SceneData = json::FromJsonStr<std::shared_ptr<game::UserSceneData>>(
      R"({"so":{"i":1,"t":700,"sx":)" + std::to_string(kSceneBenchSide) + R"(,"sy":)" +
      std::to_string(kSceneBenchSide * 2) + R"(,"n":)" + std::to_string(kSceneBenchPlayerId + 1) +
      R"(,"so":{)" + SceneBenchSectorObjects(gap) + "," + kSceneBenchPlayer + R"(},"ic":)" +
      SceneBenchStorages() + "}}");
  data.MapData = json::FromJsonStr<std::shared_ptr<game::UserMapData>>(
      R"({"ss":{"o":{"i":7,"t":0},"s":1,"i":0}})");
  data.HeroData =
      json::FromJsonStr<std::shared_ptr<game::UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
  data.InventoryData =
      json::FromJsonStr<std::shared_ptr<game::UserInventoryData>>(kSceneBenchInventory);
  data.Random = std::make_shared<game::StatefulRandom>(17);
  data.CommonData = std::make_shared<game::UserCommonData>();
  data.CommonData->LastActivityTime = kSceneBenchNow;
  data.NormalizationTime = gap ? kSceneBenchNow - base::TimeSpan::FromDays(7) : kSceneBenchNow;
}

SceneBenchBed::SceneBenchBed(bool gap) {
  statics->Set(SceneBenchStaticData());
  FillSceneBenchPlayer(*data, gap);
  player = std::make_shared<game::test::ModulesUser>(model, data);
  model.player = player;
}

SceneBenchBed::~SceneBenchBed() {
  player->Dispose();
  user->Dispose();
}

}  // namespace bench
