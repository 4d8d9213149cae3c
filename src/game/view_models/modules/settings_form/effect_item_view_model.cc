/*
 * Fills one effect row and keeps its remaining time current. Set stores the type, writes power and
 * name once and turns on the normalisation tick; later refreshes look the effect up again and
 * rewrite the time text alone. When that lookup finds nothing, the row turns its own tick off.
 */
#include "game/view_models/modules/settings_form/effect_item_view_model.h"

#include <memory>

#include "base/format.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game::settings {

// The stored fraction becomes a percentage: 0.25 gives 25 after the plus sign. Missing details
// count as 0. Set appends the percent sign, so it is not part of this text.
std::string EffectItemViewModel::PowerText(const Effect& effect) {
  if (effect.TypeId == EffectTypeId::ExperienceIncrease) {
    return base::Format("+{0}", (effect.Experience ? effect.Experience->Multiplier : 0.0) * 100);
  }
  if (effect.TypeId == EffectTypeId::EnergyConsumptionReduce) {
    return base::Format("+{0}",
                        (effect.EnergyConsumption ? effect.EnergyConsumption->Value : 0.0) * 100);
  }
  return "-0";
}

// Null before the first Set, without a user or effects, or when the player lacks this type.
std::shared_ptr<Effect> EffectItemViewModel::EffectOf(const IGameplayModelReadonly& model) const {
  if (!_typeId || !model.HasUser()) return nullptr;
  const IEffectsWrapperReadonly* effects = model.User().Effects();
  return effects ? effects->One(*_typeId) : nullptr;
}

// Needs a model with a user, which a non-null result of EffectOf guarantees. An effect without a
// finish time gives an empty text.
std::string EffectItemViewModel::ExpiryText(const IGameplayModelReadonly& model,
                                            const Effect& effect) const {
  if (!effect.FinishTime) return std::string();
  const auto* normalization = model.User().Normalization();
  if (!normalization) return std::string();
  // Measured against the model's normalised time, not the device clock: a finish 90 seconds past
  // it gives 90.
  const double seconds = (*effect.FinishTime - normalization->Time()).TotalSeconds();
  return _localization->LocalizeTime(seconds, core::DateFormatSize::Three, true);
}

void EffectItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const int32_t& typeId) {
  // Stored before the lookup, because EffectOf reads the type from this field.
  _typeId = static_cast<EffectTypeId>(typeId);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto effect = EffectOf(model);
  if (!effect) {
    IsActive.Set(false);
    return;
  }
  IsActive.Set(true);
  const auto type = AsType(*_typeId, *_static);
  const std::string name =
      type && type->DescriptionInfo ? _localization->Localize(type->DescriptionInfo->Name) : "";
  EffectName.Set(base::Format("{0}% {1}", PowerText(*effect), name));
  TimeToExpire.Set(ExpiryText(model, *effect));
  Subscriber.EnableOnNormalized(guard);
  RefreshOnNormalized(guard);
}

void EffectItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RefreshOnNormalized(guard);
}

void EffectItemViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto effect = EffectOf(model);
  if (!effect) {
    Subscriber.DisableOnNormalized();
    return;
  }
  TimeToExpire.Set(ExpiryText(model, *effect));
}

}  // namespace game::settings
