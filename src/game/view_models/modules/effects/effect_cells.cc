/*
 * Fills the effect cells from an effect type id, the static data and, for the popup row, the
 * effect the hero holds. A cell writes its texts and ids once per Set and subscribes to nothing,
 * so a later model change shows only after another Set. The popup row reads the model through the
 * caller's guard and takes its power text from EffectExtension.
 */
#include "game/view_models/modules/effects/effect_cells.h"

#include <memory>
#include <string>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/effects/effect_extension.h"

namespace game {

namespace {

// The effect type's localized name; empty for a type the data lacks.
std::string EffectTypeName(EffectTypeId typeId, const IStaticDataService& statics,
                           core::ILocalization& localization) {
  const auto type = AsType(typeId, statics);
  if (!type || !type->DescriptionInfo) return std::string();
  return localization.Localize(type->DescriptionInfo->Name);
}

}  // namespace

void EffectSimpleItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                    const EffectTypeId& typeId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const IEffectsWrapperReadonly* effects = model.HasUser() ? model.User().Effects() : nullptr;
  const auto effect = effects ? effects->One(typeId) : nullptr;
  const auto type = AsType(typeId, *_staticData);
  // Tested on the static type, not on the held effect: without the type there is no name to show,
  // so the text is cleared rather than left from an earlier use of the row.
  if (!type) {
    EffectName.Set(std::string());
  } else {
    // A power of "+ 25" and a name "Regeneration" give "+ 25% Regeneration"; the percent sign
    // comes from this format, not from the power text.
    const std::string power =
        effect ? EffectExtension::GetEffectPowerString(*effect) : std::string();
    EffectName.Set(
        base::Format("{0}% {1}", power, EffectTypeName(typeId, *_staticData, *_localization)));
  }
  Icon.Set(static_cast<int32_t>(typeId));
}

void EffectIconViewModel::Set(const EffectTypeId& value) { Id.Set(static_cast<int32_t>(value)); }

void LocationEffectItemViewModel::Set(const Data& data) {
  Id.Set(static_cast<int32_t>(data.EffectId));
  Description.Set(EffectTypeName(data.EffectId, *_static, *_localization));
  const auto statics = _static->Data();
  const auto location =
      statics && statics->UserScene ? statics->UserScene->Scene(data.LocationId) : nullptr;
  // A missing location type and a name without a text key both end in an empty Location.
  const auto locationKey = location ? LocalizedText::ToText(location->Name) : std::nullopt;
  Location.Set(locationKey ? _localization->Localize(*locationKey) : std::string());
}

}  // namespace game
