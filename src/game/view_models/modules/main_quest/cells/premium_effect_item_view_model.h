#pragma once

// One effect line of the premium screens (a premium card's effects, the free premium effects of a
// rewarded video): the effect type id and "+ {0}% {1}", the power in percent and the effect
// type's name, also as its tooltip. Main thread.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"

namespace game {

class PremiumEffectItemViewModel final : public core::RootSimpleViewModel,
                                         public core::ISettableViewModel<StatusPrize::Effect>,
                                         public core::ISettableViewModel<AdsEffects::Effect> {
 public:
  static constexpr std::string_view DescriptionFormat = "+ {0}% {1}";

  core::IntProperty Id;
  core::Property<DescriptionTooltipData> DescriptionTooltip;
  core::StringProperty Description;

  VIEW_MODEL(PremiumEffectItemViewModel, core::RootSimpleViewModel, VM_FIELD(Id),
             VM_FIELD(DescriptionTooltip), VM_FIELD(Description))

  // A type the static data lacks shows its id with empty texts.
  void Set(const StatusPrize::Effect& effect) override { Show(effect.TypeId, effect.Power); }
  void Set(const AdsEffects::Effect& effect) override { Show(effect.TypeId, effect.Power); }

 private:
  void Show(EffectTypeId typeId, double power);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
