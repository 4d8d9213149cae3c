/*
 * Turns an effect's static numbers into cell values, with no state kept beyond the properties and
 * no order among the three.
 */
#include "game/view_models/inventory/effect_item_view_model.h"

#include <cstdint>

#include "base/format.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"

namespace game::inventory {

void EffectItemViewModel::Set(const EffectData& effectData) {
  // The hours are converted to seconds first: 1.5 becomes 5400.
  EffectDuration.Set(_localization->LocalizeTime(effectData.DurationHours * 3600.0,
                                                 core::DateFormatSize::One, true));
  EffectItemTypeId.Set(static_cast<int32_t>(effectData.EffectTypeId));
  // 15 significant digits, so that 0.15 × 100 reads 15 and not 15.000000000000002.
  Power.Set(base::Format("{0:G15}%", effectData.Power * 100.0));
}

}  // namespace game::inventory
