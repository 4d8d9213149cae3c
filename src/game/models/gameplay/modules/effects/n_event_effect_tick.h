#pragma once

// One tick of an effect whose type has a period. A HealthRegen tick restores the hero's health
// by the effect's per-tick value, adjusted by the user's HealthRecovery part, through the hero's
// restore; then, for every type, the effect's last tick time becomes the event's time.

#include <memory>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventEffectTick final : public NEventBase<ISharedModel> {
 public:
  NEventEffectTick(base::DateTime time, std::shared_ptr<Effect> effect)
      : NEventBase(time), _effect(std::move(effect)) {}

  const std::shared_ptr<Effect>& TickingEffect() const noexcept { return _effect; }
  std::string ToJson() const override;

 protected:
  // InvalidOperationException when a HealthRegen tick finds no hero module.
  void OnPostProcess(ISharedModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<Effect> _effect;
};

}  // namespace game
