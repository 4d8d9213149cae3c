/*
 * Both Set overloads end in Show, which looks up the effect type and builds one text for the line
 * and its tooltip.
 */
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"

#include <cstdint>
#include <string>

#include "base/format.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"

namespace game {

void PremiumEffectItemViewModel::Show(EffectTypeId typeId, double power) {
  Id.Set(static_cast<int32_t>(typeId));
  const auto type = AsType(typeId, *_static);
  if (!type || !type->DescriptionInfo) {
    // Both texts are cleared so that nothing from an earlier Set remains.
    Description.Set(std::string());
    DescriptionTooltip.Set(DescriptionTooltipData(std::string(), std::string()));
    return;
  }
  const std::string name = _localization->Localize(type->DescriptionInfo->Name);
  // Power is a fraction: 0.07 times 100 is 7.000000000000001 as a double, and G15 prints it as 7.
  const std::string text = base::Format("+ {0:G15}% {1}", power * 100.0, name);
  Description.Set(text);
  DescriptionTooltip.Set(DescriptionTooltipData(std::string(), text));
}

}  // namespace game
