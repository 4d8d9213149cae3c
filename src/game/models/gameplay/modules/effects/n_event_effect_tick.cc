/*
 * Carries out one due tick on the effect record it shares with the user's list; the time it stores
 * is where UserEffectData::GetNextEvent starts counting the next period.
 */
#include "game/models/gameplay/modules/effects/n_event_effect_tick.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

std::string NEventEffectTick::ToJson() const {
  return base::Format("{{\"tick\":{0}}}", _effect ? _effect->Id : 0);
}

void NEventEffectTick::OnPostProcess(ISharedModel& model, base::DateTime /*fromDate*/) {
  if (!_effect) return;
  if (_effect->TypeId == EffectTypeId::HealthRegen && _effect->Health) {
    UserHeroWrapper* hero = model.User().Hero();
    if (!hero) throw base::InvalidOperationException("The user has no hero module.");
    (void)hero->RestoreHealth(_effect->Health->Value, &Effect::HealthRecovery);
  }
  if (!_effect->TickableInfo) _effect->TickableInfo = std::make_shared<TickableEffectInfo>();
  // The event's own time is stored, not the moment of processing, so late ticks keep their
  // spacing; without it the same tick would stay due.
  _effect->TickableInfo->LastTickTime = Time();
}

}  // namespace game
