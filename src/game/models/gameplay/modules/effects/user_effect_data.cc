#include "game/models/gameplay/modules/effects/user_effect_data.h"

#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/n_event_effect_expired.h"
#include "game/models/gameplay/modules/effects/n_event_effect_tick.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserEffectData);

namespace game {

void UserEffectData::Update(SpUserWrapper& user, UserEffectData& other) {
  NextId = other.NextId;
  All = std::move(other.All);
  if (SpEffectsWrapper* effects = user.Effects()) effects->OnChanged().Enqueue();
}

int32_t UserEffectData::CalcHash() const { return core::Hash::Of(NextId).With(All); }

std::unique_ptr<INEvent<IGameplayModel>> UserEffectData::GetNextEvent(IGameplayModel& model,
                                                                      base::DateTime time) {
  if (!All || All->empty()) return nullptr;
  const SpEffectsWrapper* effects = model.User().Effects();
  if (!effects) throw base::InvalidOperationException("The player's model has no effects module.");

  const std::shared_ptr<Effect>* expiring = nullptr;
  for (const auto& effect : *All) {
    if (!effect || !effect->FinishTime || *effect->FinishTime > time) continue;
    if (!expiring || *effect->FinishTime < *(*expiring)->FinishTime) expiring = &effect;
  }
  if (expiring) time = *(*expiring)->FinishTime;

  const std::shared_ptr<Effect>* ticking = nullptr;
  base::DateTime tickTime;
  // Records of one type usually stand together: its period is looked up once for the run.
  std::optional<EffectTypeId> periodType;
  std::optional<base::TimeSpan> period;
  for (const auto& effect : *All) {
    if (!effect || !effect->IsTickable()) continue;
    if (periodType != effect->TypeId) {
      const auto type = effects->TypeOf(effect->TypeId);
      period = type ? type->TickPeriod() : std::nullopt;
      periodType = effect->TypeId;
    }
    if (!period) continue;
    const base::DateTime next =
        effect->TickableInfo->LastTickTime.value_or(effect->StartTime) + *period;
    if (next > time) continue;
    if (!ticking || next < tickTime) {
      ticking = &effect;
      tickTime = next;
    }
  }
  if (ticking) return std::make_unique<NEventEffectTick>(tickTime, *ticking);
  if (expiring) return std::make_unique<NEventEffectExpired>(time, *expiring);
  return nullptr;
}

}  // namespace game
