#include "game/models/gameplay/modules/scenes/scenes_group.h"

#include <utility>

#include "core/models/guards/hash.h"

namespace game {

void ScenesGroup::Update(SpUserWrapper& /*user*/, ScenesGroup& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  EntranceId = other.EntranceId;
  ActiveUntil = other.ActiveUntil;
  Scenes = std::move(other.Scenes);
}

int32_t ScenesGroup::CalcHash() const {
  return core::Hash::Of(Id).With(TypeId).With(EntranceId).With(ActiveUntil).With(Scenes);
}

}  // namespace game
