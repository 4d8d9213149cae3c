#pragma once

// The end of an effect with a finish time: the record is removed and the effects' change event
// queued.

#include <memory>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventEffectExpired final : public NEventBase<ISharedModel> {
 public:
  NEventEffectExpired(base::DateTime time, std::shared_ptr<Effect> effect)
      : NEventBase(time), _effect(std::move(effect)) {}

  const std::shared_ptr<Effect>& ExpiringEffect() const noexcept { return _effect; }
  std::string ToJson() const override;

 protected:
  // InvalidOperationException when the user has no effects module.
  void OnPostProcess(ISharedModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<Effect> _effect;
};

}  // namespace game
