#pragma once

// The cell of a timed effect that a good grants instead of items: which effect (views pick icon
// and name by its id), how strong as a percentage, and for how long. Passive: its owner sets it.

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"

namespace game {

struct EffectData;

namespace inventory {

class EffectItemViewModel : public core::SimpleViewModel {
 public:
  core::StringProperty EffectDuration;
  core::StringProperty Power;
  core::IntProperty EffectItemTypeId;

  VIEW_MODEL(EffectItemViewModel, core::SimpleViewModel, VM_FIELD(EffectDuration), VM_FIELD(Power),
             VM_FIELD(EffectItemTypeId))

  // The duration localised in one unit with zeros appended, the effect type, and the power as
  // "{0}%" of the fraction times 100.
  virtual void Set(const EffectData& effectData);

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace inventory
}  // namespace game
