#include "support/map_cmd_fixture.h"

#include <memory>
#include <string>
#include <utility>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

MapCmdFixture::MapCmdFixture(base::DateTime now, const char* staticJson) {
  time->Set(now);
  staticData->Set(test::ReadStaticData(staticJson));
}

MapCmdFixture::~MapCmdFixture() {
  if (user) user->Dispose();
}

void MapCmdFixture::Load(const std::string& playerJson) { Load(ReadPlayer(playerJson)); }

void MapCmdFixture::Load(std::shared_ptr<UserGameData> record) {
  if (user) user->Dispose();
  data = std::move(record);
  user = std::make_shared<ModulesUser>(*model, data);
  model->player = user;
}

std::shared_ptr<UserGameData> MapCmdFixture::ReadPlayer(const std::string& playerJson) {
  return std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(playerJson));
}

}  // namespace game::test
