/*
 * Replaces the player's effects from another copy and finds the next tick or expiry due among
 * them. GetNextEvent changes no effect itself: processing the returned event moves the last tick
 * time or removes the record, and the next search then starts from that new state. Between
 * searches it keeps worked-out tick times by list position, and checks each against its inputs
 * before use.
 */
#include "game/models/gameplay/modules/effects/user_effect_data.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"
#include "game/models/gameplay/modules/effects/n_event_effect_expired.h"
#include "game/models/gameplay/modules/effects/n_event_effect_tick.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserEffectData);

namespace game {

void UserEffectData::Update(SpUserWrapper& user, UserEffectData& other) {
  NextId = other.NextId;
  // The list is moved, so the effects of `other` must not be read after this call.
  All = std::move(other.All);
  if (SpEffectsWrapper* effects = user.Effects()) effects->OnChanged().Enqueue();
}

int32_t UserEffectData::CalcHash() const { return core::Hash::Of(NextId).With(All); }

std::unique_ptr<INEvent<IGameplayModel>> UserEffectData::GetNextEvent(IGameplayModel& model,
                                                                      base::DateTime time) {
  if (!All || All->empty()) return nullptr;
  const SpEffectsWrapper* effects = model.User().Effects();
  if (!effects) throw base::InvalidOperationException("The player's model has no effects module.");

  // One walk: the earliest expiry not after `time`, and the earliest tick not after `time` (the
  // first in the list on equal times). The tick wins when it is not after the expiry.
  const std::shared_ptr<Effect>* expiring = nullptr;
  const std::shared_ptr<Effect>* ticking = nullptr;
  base::DateTime tickTime;
  bool dataRead = false;
  std::shared_ptr<const StaticData> data;
  // Records of one type usually stand together: its period is looked up once for the run.
  std::optional<EffectTypeId> periodType;
  std::optional<base::TimeSpan> period;
  // Entries keep their positions even when a removal shifts the effects; the comparison with type
  // and start below catches those that no longer fit.
  if (_knownTicks.size() != All->size()) _knownTicks.resize(All->size());
  for (std::size_t index = 0; index < All->size(); ++index) {
    const std::shared_ptr<Effect>& effect = (*All)[index];
    if (!effect) continue;
    if (effect->FinishTime && *effect->FinishTime <= time &&
        (!expiring || *effect->FinishTime < *(*expiring)->FinishTime)) {
      expiring = &effect;
    }
    if (!effect->IsTickable()) continue;
    const base::DateTime from = effect->TickableInfo->LastTickTime.value_or(effect->StartTime);
    if (!dataRead) {
      data = effects->CurrentStaticData();
      dataRead = true;
      // Other static data may give other periods: nothing known before holds.
      if (_knownTicksData.owner_before(data) || data.owner_before(_knownTicksData)) {
        // Ownership is compared, not the address: neither side ordered before the other means the
        // same static data.
        for (KnownTick& stale : _knownTicks) stale.Known = false;
        _knownTicksData = data;
      }
    }
    KnownTick& known = _knownTicks[index];
    if (!known.Known || known.Type != effect->TypeId || known.From != from) {
      // An empty periodType differs from every type, so the first record always looks its period
      // up.
      if (periodType != effect->TypeId) {
        const auto type = data ? AsType(effect->TypeId, *data) : nullptr;
        period = type ? type->TickPeriod() : std::nullopt;
        periodType = effect->TypeId;
      }
      // A type without a period is remembered too, as an empty time, which saves asking for its
      // row at each search.
      known = KnownTick{true, effect->TypeId, from,
                        period ? std::optional<base::DateTime>(from + *period) : std::nullopt};
    }
    if (!known.Time || *known.Time > time) continue;
    if (!ticking || *known.Time < tickTime) {
      ticking = &effect;
      tickTime = *known.Time;
    }
  }
  // With a period of 5, a last tick at 5 and a finish at 12, a search up to 20 gives the tick at
  // 10; the next one finds the tick at 15 later than the finish and gives the expiry at 12. A
  // finish at 10 would still let the tick at 10 go first.
  if (ticking && (!expiring || tickTime <= *(*expiring)->FinishTime)) {
    return std::make_unique<NEventEffectTick>(tickTime, *ticking);
  }
  if (expiring) return std::make_unique<NEventEffectExpired>(*(*expiring)->FinishTime, *expiring);
  return nullptr;
}

}  // namespace game
