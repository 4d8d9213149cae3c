#pragma once

// The static-data section of the effects (key "ef"): the effect types by id.

#include <memory>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "json/record.h"

namespace game {

struct StaticEffectData final {
  base::Dictionary<EffectTypeId, std::shared_ptr<EffectType>> All;

  // The row of the id, or null when the table lacks it.
  std::shared_ptr<const EffectType> One(EffectTypeId id) const;

  JSON_RECORD_DECL(StaticEffectData, JF(All, "t"));
};

}  // namespace game
