/*
 * Looks effect types up by id in the loaded table, answering a missing key with null.
 */
#include "game/models/gameplay/modules/effects/static_effect_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticEffectData);

namespace game {

std::shared_ptr<const EffectType> StaticEffectData::One(EffectTypeId id) const {
  std::shared_ptr<EffectType> type;
  return All.TryGetValue(id, type) ? type : nullptr;
}

}  // namespace game
