#include "view_models/settings_form_bench_world.h"

#include <cstdint>
#include <memory>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game::bench {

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
