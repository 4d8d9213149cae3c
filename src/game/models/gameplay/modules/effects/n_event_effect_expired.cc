/*
 * Ends an effect by handing its record to EffectsWrapper::Remove; an event built without an effect
 * changes nothing and prints id 0.
 */
#include "game/models/gameplay/modules/effects/n_event_effect_expired.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

std::string NEventEffectExpired::ToJson() const {
  return base::Format("{{\"expired\":{0}}}", _effect ? _effect->Id : 0);
}

void NEventEffectExpired::OnPostProcess(ISharedModel& model, base::DateTime /*fromDate*/) {
  if (!_effect) return;
  EffectsWrapper* effects = model.User().Effects();
  if (!effects) throw base::InvalidOperationException("The user has no effects module.");
  // The overload taking the record is chosen, not the one by type, so other effects of the same
  // type stay.
  effects->Remove(*_effect);
}

}  // namespace game
