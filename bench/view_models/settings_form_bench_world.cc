#include "view_models/settings_form_bench_world.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "support/player_world_data.h"

namespace game::bench {

void SignInNewPlayerWithNews(CompositeModel& model, int32_t news, int32_t unread) {
  auto data = test::NewPlayerWorldData();
  data->NewsData = std::make_shared<UserNewsData>();
  std::vector<std::shared_ptr<NewsDto>> items;
  for (int32_t id = 1; id <= news; ++id) {
    auto item = std::make_shared<NewsDto>();
    item->Id = id;
    item->Type = NewsType::News;
    items.push_back(item);
    if (id <= unread) data->NewsData->UnreadIds.push_back(id);
  }
  SignInResult result;
  result.User.UserId = test::kPlayerWorldUserId;
  result.User.GameData = data;
  result.NewsData = NewsData{items};
  model.SetUser(SpUserWrapper::Create(model, result));
  const GameSettingsWrapper& stored = *model.User().Settings();
  model.LocalGameSettings().SetMusicEnabled(stored.RawMusicEnabled());
  model.LocalGameSettings().SetSoundEnabled(stored.RawSoundEnabled());
}

void AddBenchCopies(CompositeModel& model, int32_t benches) {
  auto* scene = model.User().Scenes()->Current();
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return;
  std::shared_ptr<SceneObject> first;
  int32_t count = 0;
  for (const auto& [id, object] : *objects) {
    if (!object || !object->IsBench()) continue;
    if (!first) first = object;
    ++count;
  }
  for (; first && count < benches; ++count) {
    (void)scene->AddObject(std::make_shared<SceneObject>(*first));
  }
}

}  // namespace game::bench
