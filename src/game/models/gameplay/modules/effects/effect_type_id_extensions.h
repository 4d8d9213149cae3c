#pragma once

// Lookups of effect type ids through the current static data's effects section.

#include <memory>

#include "game/models/gameplay/modules/effects/effect_type_id.h"

namespace game {

class IStaticDataService;
struct EffectType;
struct StaticData;

// The row of the id; null without static data, without an effects section or without a row.
std::shared_ptr<const EffectType> AsType(EffectTypeId id, const IStaticDataService& service);
// The row of the id in `data`; null without an effects section or without a row.
std::shared_ptr<const EffectType> AsType(EffectTypeId id, const StaticData& data);

}  // namespace game
