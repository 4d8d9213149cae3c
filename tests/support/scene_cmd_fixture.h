#pragma once

// The scene commands' bed: a player in a small home sector (an onboarding scene beside it) with
// a bed, a chest, three treasures, a trader, a portal and a piece of furniture, the static rows
// they need, a clock at kSceneCmdNow, and network commands captured so a test plays the server.

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/fake_time_service.h"
#include "support/modules_user_cmd_fixture.h"

namespace game::test {

// On the normalizer's grid.
inline const base::DateTime kSceneCmdNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Hero level 1: health 100, hunger and thirst caps 100, curse cap 50, speed 2 cells a second.
// Objects: Player; Bed and StoneTable (1 x 1 furniture); SmallChest; SmallChestLootbox (opens
// in 5.5 s, no keys), TrunkLootbox (two keys of item 801), StrongboxLootbox (an empty key list);
// PeddlersWagonPh1 (a trader); DungeonEntrance (a portal). Interaction distance 2, the bed
// refreshes in 8 h and is used for 10 s, chest names of 1 to 20 characters. Storage type 30:
// slots 0-3 regular, 4-5 keyholes.
inline constexpr const char* kSceneCmdStatics =
    R"({"client_localization":{},)"
    R"("h":{"li":[{"e":1000,"p":{"h":100,"s":2},"u":100,"t":100,"r":50}]},)"
    R"("i":{"i":[{"i":20,"e":150004},{"i":801}],)"
    R"("s":[{"i":4},{"i":30,"r":[{"i":0,"s":0,"e":3},{"i":4,"s":4,"e":5}]}]},)"
    R"("s":{"d":2,"br":288000000000,"bu":10,"il":1,"xl":20,"s":[)"
    R"({"i":1,"x":{}},)"
    R"({"i":150007,"a":1,"b":{},"f":{},"py":{"w":1,"h":1}},)"
    R"({"i":150004,"a":1,"b":{},"f":{},"py":{"w":1,"h":1}},)"
    R"({"i":400003,"a":1,"b":{"c":{}},"py":{"w":1,"h":1}},)"
    R"({"i":100006,"t":{"x":5.5},"st":{"t":30},"py":{"w":1,"h":1}},)"
    R"({"i":100007,"t":{"x":3,"k":[{"i":801,"c":2}]},"st":{"t":30},"py":{"w":1,"h":1}},)"
    R"({"i":100008,"t":{"x":4,"k":[]},"st":{"t":30},"py":{"w":1,"h":1}},)"
    R"({"i":200021,"e":{},"py":{"w":1,"h":1}},)"
    R"({"i":500002,"p":{},"py":{"w":1,"h":1}}],)"
    R"("t":[{"i":700},{"i":1}],"r":[],"b":[],"v":[]}})";

// Ids of the sector's objects.
enum SceneCmdObject : int32_t {
  kCmdPlayer = 1,
  kCmdBed = 2,
  kCmdChest = 3,
  kCmdTreasure = 4,
  kCmdKeyedTreasure = 5,
  kCmdEmptyKeysTreasure = 6,
  kCmdTrader = 7,
  kCmdTable = 8,
  kCmdPortal = 9,
};

class SceneCmdFixture : public ModulesUserCmdFixture {
 protected:
  SceneCmdFixture();
  ~SceneCmdFixture() override;

  // A new player's model over `data`, as the model's player.
  void Rebuild();

  static std::string Object(int32_t id, int32_t type, double x, double y,
                            const std::string& parts = "");
  static std::string SectorJson();

  SpScenesWrapper& Scenes() { return *player->Scenes(); }
  SpSceneWrapper& Sector() { return *Scenes().Sector(); }
  SceneObject& SectorObject(int32_t id) { return *Sector().Object(id); }
  SceneObject& Me() { return SectorObject(kCmdPlayer); }
  UserHeroData& HeroRecord() { return *data->HeroData; }

  void SetTreasureFix(bool enabled);

  // The model events recorded since the last call, forgotten.
  std::vector<std::string> TakeEvents();

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();

 private:
  Slot<IStaticDataService> _staticsSlot{statics};
  Slot<ITimeService> _timeSlot{time};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};

 protected:
  std::shared_ptr<ModulesUser> player;
};

// The network command of a user command with input TIn and output TOut, started when executed;
// Reply sends a partial (or, with the player's responseKind, full) reply with the output.
template <class TIn, class TOut = void>
class SceneCmdServer {
 public:
  using Network = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, TIn>,
                                             FamilyCmdOutput<UserCmdFamily, TOut>>;

  explicit SceneCmdServer(RecordingNetworkCmdFactory& factory) {
    factory.answerWith = [this](const NetworkCmdOrder& order) {
      network = std::make_shared<Network>(
          order.CmdAs<FamilyCmdInput<UserCmdFamily, TIn>, FamilyCmdOutput<UserCmdFamily, TOut>>());
      network->startOnExecute = true;
      return network;
    };
  }

  bool Sent() const { return network && network->input; }
  std::string SentJson() const { return json::ToJsonStr(network->input->Value.Value); }
  const std::string& Method() const { return network->input->ServerMethod; }

  template <class... TValue>
  void Reply(TValue&&... value) {
    UserResponseDto<TOut> reply;
    reply.UserRevision = 5;
    (void(reply.Value = std::forward<TValue>(value)), ...);
    network->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, TOut>>(reply));
    network->Finished();
  }
  void Reject() {
    network->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network->Finished();
  }

  std::shared_ptr<Network> network;
};

}  // namespace game::test
