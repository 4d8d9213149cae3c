#include "game/models/gameplay/modules/scenes/scenes_group.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void ScenesGroup::Update(SpUserWrapper& /*user*/, ScenesGroup& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  EntranceId = other.EntranceId;
  ActiveUntil = other.ActiveUntil;
  Scenes = std::move(other.Scenes);
}

const ScenesGroupNode& ScenesGroup::Node(const Scene& scene, const StaticData& staticData) const {
  if (Scenes) {
    for (const auto& [nodeId, sceneId] : *Scenes) {
      if (sceneId != scene.Id) continue;
      std::shared_ptr<const ScenesGroupType> type =
          staticData.UserScene ? staticData.UserScene->Group(TypeId) : nullptr;
      if (!type) throw core::LogicException("Group type '{0}' was not found.", ToString(TypeId));
      return type->Node(static_cast<ScenesGroupNodeId>(nodeId));
    }
  }
  throw core::LogicException("Node for scene with id '{0}' was not found in group '{1}'.", scene.Id,
                             ToString(TypeId));
}

int32_t ScenesGroup::CalcHash() const {
  return core::Hash::Of(Id).With(TypeId).With(EntranceId).With(ActiveUntil).With(Scenes);
}

}  // namespace game
