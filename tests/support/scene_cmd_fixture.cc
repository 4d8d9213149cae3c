/*
 * Prepares a player in a home sector for scene command tests, with the clock, static rows and
 * saved data set before the player model is built. The JSON helpers produce the sector's text, the
 * constructor parses it into the shared data, and Rebuild makes the model from that data. Derived
 * fixtures swap parts of the data and call Rebuild again.
 */
#include "support/scene_cmd_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

SceneCmdFixture::SceneCmdFixture() {
  time->Set(kSceneCmdNow);
  statics->Set(test::ReadStaticData(kSceneCmdStatics));
  data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
      R"({"lv":1,"xp":10,"sa":50,"th":50,"cu":5,"b":{"hp":50,"lp":)" +
      std::to_string(kSceneCmdNow.ToUnixTimeMilliseconds() - 10000) + "}}");
  data->MapData = std::make_shared<UserMapData>();
  data->MapData->InSceneState =
      std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kSceneCmdNow);
  // Two scenes are loaded: the home sector under "so" and the onboarding scene, without objects,
  // under "ws".
  data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      std::string(R"({"so":)") + SectorJson() + R"(,"ws":{"i":50,"t":1,"sx":10,"sy":10,"sc":1,)" +
      R"("ic":{"i":4,"g":{"91":{"i":91,"y":4,"s":{"77":{"i":77,"t":20}}}}},"so":{}}})");
  Rebuild();
}

// The player may already be null here, when a derived fixture has disposed it.
SceneCmdFixture::~SceneCmdFixture() {
  if (player) player->Dispose();
}

// The old player is disposed before its successor is built, and the model is pointed at the new
// one last. References from Scenes() or Sector() must be fetched again afterwards.
void SceneCmdFixture::Rebuild() {
  if (player) player->Dispose();
  player = std::make_shared<ModulesUser>(*model, data);
  model->player = player;
}

// Returns a keyed JSON member, not a whole document; callers put the commas between members.
// `parts` goes inside the object after its place, so it must be empty or start with a comma.
std::string SceneCmdFixture::Object(int32_t id, int32_t type, double x, double y,
                                    const std::string& parts) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + R"(},"a":0})" + parts + "}";
}

// Each treasure finds its storage by id: "st":{"i":12} leads to storage 12. There, keyhole slot 4
// holds one item 801 where the chest asks for two, so it is one key short, while regular slot 0
// holds five more.
std::string SceneCmdFixture::SectorJson() {
  return R"({"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":10,)"
         R"("ic":{"i":3,"g":{)"
         R"("11":{"i":11,"y":30},)"
         R"("12":{"i":12,"y":30,"t":[{"i":4,"m":1},{"i":0,"m":2}],)"
         R"("s":{"1":{"i":1,"t":801,"s":{"c":1}},"2":{"i":2,"t":801,"s":{"c":5}}}},)"
         R"("13":{"i":13,"y":30},)"
         R"("90":{"i":90,"y":4,"s":{"55":{"i":55,"t":20}}}}},"so":{)" +
         Object(kCmdPlayer, 1, 5, 5, R"(,"x":{"i":7})") + "," + Object(kCmdBed, 150007, 6, 5) +
         "," + Object(kCmdChest, 400003, 3, 3, R"(,"b":{"c":{"n":"Camp chest"}})") + "," +
         Object(kCmdTreasure, 100006, 5, 6, R"(,"st":{"i":11},"tr":{})") + "," +
         Object(kCmdKeyedTreasure, 100007, 4, 5, R"(,"st":{"i":12},"tr":{})") + "," +
         Object(kCmdEmptyKeysTreasure, 100008, 6, 6, R"(,"st":{"i":13},"tr":{})") + "," +
         Object(kCmdTrader, 200021, 5, 7, R"(,"d":{})") + "," + Object(kCmdTable, 150004, 2, 2) +
         "," + Object(kCmdPortal, 500002, 4, 4, R"(,"o":{})") + "}}";
}

// Puts a fresh SceneSettings, so its other fields return to their defaults.
void SceneCmdFixture::SetTreasureFix(bool enabled) {
  auto scene = std::make_shared<SceneSettings>();
  scene->TreasureOpeningFixEnabled = enabled;
  settings->Put(scene);
}

// The list is copied before delivery, so the result does not depend on what Deliver does to the
// recorder.
std::vector<std::string> SceneCmdFixture::TakeEvents() {
  auto recorded = modelEvents->Recorded();
  modelEvents->Deliver();
  return recorded;
}

}  // namespace game::test
