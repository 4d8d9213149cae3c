/*
 * Finds the next timed event of the hero, takes over the server's values and hashes the hero's
 * data. GetNextEvent offers the earlier of two moments, health running out while dying and the
 * refresh of the paid-revival count; the refresh event then clears the fields that made it due.
 * Update and CalcHash cover the same fields.
 */
#include "game/models/gameplay/modules/hero/user_hero_data.h"

#include <cmath>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/hash.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/hero/n_event_refresh_paid_revival.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SharedUserHeroData);
JSON_RECORD_DEFINE(game::UserHeroData);

namespace game {
namespace {

// Real minutes after `time`, rounded to whole milliseconds, halves away from zero; none when the
// result lies outside the range of times.
std::optional<base::DateTime> HealthZeroMoment(base::DateTime time, double minutes) {
  // For example, 1.5 minutes give 90000 milliseconds.
  const double milliseconds = std::round(minutes * 60000.0);
  // Written as a negated comparison so that NaN is turned away too. The test must come before the
  // cast, because converting a double outside the range of int64_t is undefined.
  if (!(std::fabs(milliseconds) <= 4e14)) return std::nullopt;
  const int64_t ticks = static_cast<int64_t>(milliseconds) * base::TimeSpan::TicksPerMillisecond;
  // Compares with the room left before the latest time instead of adding first, which could
  // overflow.
  if (ticks > base::DateTime::MaxValue().Ticks() - time.Ticks()) return std::nullopt;
  return base::DateTime(time.Ticks() + ticks);
}

}  // namespace

// Applies only to a living hero that is dying. The moment is the normalization time plus health
// divided by the loss per minute: health 30 at a rate of 20 runs out 1.5 minutes later.
std::unique_ptr<INEvent<IGameplayModel>> SharedUserHeroData::GetNextEvent(IGameplayModel& model,
                                                                          base::DateTime time) {
  if (!BattleParameters || BattleParameters->IsDead || !IsDying) return nullptr;
  const SpUserNormalizationWrapper* normalization = model.User().Normalization();
  if (!normalization) {
    throw base::InvalidOperationException("The player's model has no normalization module.");
  }
  const base::DateTime from = normalization->Time();
  if (!(from < time)) return nullptr;
  const SpUserHeroWrapper* hero = model.User().Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero module.");
  const UserHeroLevelInfo* info = hero->LevelRow();
  if (!info) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no row in the static data.", Level));
  }
  // A rate that is not above zero never drains health to zero.
  if (!(info->HealthDecreasePerMinute > 0)) return nullptr;
  // Negative health counts as zero, which gives the normalization time itself and is dropped by
  // the check below.
  const auto moment = HealthZeroMoment(
      from, std::max(0.0, BattleParameters->Health) / info->HealthDecreasePerMinute);
  // A moment not after the normalization time (health already gone) would come due again at
  // once, step after step: there is nothing left to stop at.
  if (!moment || *moment <= from || *moment > time) return nullptr;
  return std::make_unique<NEventEmpty>(*moment);
}

void UserHeroData::Update(SpUserWrapper& user, UserHeroData& other) {
  // Both states are read before the assignments below, since the battle parameters are replaced
  // and moved out of `other`.
  const bool wasDead = BattleParameters && BattleParameters->IsDead;
  const bool isDead = other.BattleParameters && other.BattleParameters->IsDead;
  if (!wasDead && isDead) {
    if (GameNotificationWrapper* notifications = user.Notifications()) {
      notifications->Enqueue(std::make_shared<PlayerDieNotification>());
    }
  }
  // Name, battle parameters and watchers are moved, so the caller should not read them from
  // `other` afterwards.
  Name = std::move(other.Name);
  Gender = other.Gender;
  Experience = other.Experience;
  Level = other.Level;
  BattleParameters = std::move(other.BattleParameters);
  Thirst = other.Thirst;
  Hunger = other.Hunger;
  Curse = other.Curse;
  IsSneaking = other.IsSneaking;
  WatchedBySceneObjects = std::move(other.WatchedBySceneObjects);
  PaidRevivalsCount = other.PaidRevivalsCount;
  PaidRevivalsRefreshTime = other.PaidRevivalsRefreshTime;
  IsDying = other.IsDying;
  if (SpUserHeroWrapper* hero = user.Hero()) hero->OnChanged().Enqueue();
}

// Hashes just the fields that Update takes over. The looks and the automatic-battle switch are in
// neither, so a difference there does not show in the hash.
int32_t UserHeroData::CalcHash() const {
  return core::Hash::Of(Name)
      .With(Gender)
      .With(Experience)
      .With(Level)
      .With(Thirst)
      .With(Hunger)
      .With(Curse)
      .With(BattleParameters)
      .With(IsSneaking)
      .With(WatchedBySceneObjects)
      .With(PaidRevivalsCount)
      .With(PaidRevivalsRefreshTime)
      .With(IsDying);
}

std::unique_ptr<INEvent<IGameplayModel>> UserHeroData::GetNextEvent(IGameplayModel& model,
                                                                    base::DateTime time) {
  auto event = SharedUserHeroData::GetNextEvent(model, time);
  // An overdue refresh is returned as well, with its own past time. On a tie the health event goes
  // first, and the refresh stays due because its time is still set.
  if (PaidRevivalsRefreshTime && *PaidRevivalsRefreshTime <= time &&
      (!event || *PaidRevivalsRefreshTime < event->Time())) {
    event = std::make_unique<NEventRefreshPaidRevival>(*PaidRevivalsRefreshTime);
  }
  return event;
}

void NEventRefreshPaidRevival::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto& data = model.User().Data();
  if (!data || !data->HeroData) return;
  data->HeroData->PaidRevivalsCount = 0;
  // Without this reset GetNextEvent would return the same refresh again and again.
  data->HeroData->PaidRevivalsRefreshTime.reset();
}

}  // namespace game
