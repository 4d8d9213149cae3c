/*
 * Finds the static row of an effect type, passing null on when a step of the lookup is absent.
 */
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"

#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const EffectType> AsType(EffectTypeId id, const IStaticDataService& service) {
  // Fetched once, so the null check and the lookup see the same data.
  const auto data = service.Data();
  return data ? AsType(id, *data) : nullptr;
}

std::shared_ptr<const EffectType> AsType(EffectTypeId id, const StaticData& data) {
  return data.Effects ? data.Effects->One(id) : nullptr;
}

}  // namespace game
