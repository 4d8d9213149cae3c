#pragma once

// The static-data section of the scenes and their object types (key "s"). Its module adds the
// other rows; until then a reply's other members are skipped when read.

#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

struct StaticUserSceneData final {
  std::vector<std::shared_ptr<SceneType>> Scenes;

  // Builds the lookup by id; the static data's cache step runs it before any lookup.
  void Cache() {
    _scenes.Clear();
    for (const auto& scene : Scenes) {
      if (scene) _scenes.Set(scene->Id, scene);
    }
  }
  // The scene type's row, or none.
  std::shared_ptr<const SceneType> Scene(SceneTypeId id) const {
    std::shared_ptr<const SceneType> scene;
    _scenes.TryGetValue(id, scene);
    return scene;
  }

  JSON_RECORD_DECL(StaticUserSceneData, JF(Scenes, "t"));

 private:
  base::Dictionary<SceneTypeId, std::shared_ptr<const SceneType>> _scenes;
};

}  // namespace game
