/*
 * Ties the prompt to the server's settings and the player's data. Show writes the answer and its
 * time into the common part, and IsReady reads both back, so a Later answer keeps the prompt quiet
 * until the delay has run out.
 */
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/user_common_data.h"

namespace game {
namespace {

// time + span, held at the latest representable time instead of overflowing.
base::DateTime SaturatingAdd(base::DateTime time, base::TimeSpan span) {
  // With time at 100 ticks, a span of -150 would fall below zero and gives base::DateTime(), while
  // -100 is simply added and gives tick 0.
  if (span.Ticks() <= 0) return span.Ticks() < -time.Ticks() ? base::DateTime() : time + span;
  // Compares against the room left, because computing the sum first could itself overflow.
  if (span.Ticks() > base::DateTime::MaxTicks - time.Ticks()) return base::DateTime::MaxValue();
  return time + span;
}

}  // namespace

bool AppRateWrapperReadonly::Enabled() const {
  auto settings = Settings ? Settings->Get<AppRateSettings>() : nullptr;
  return settings && settings->Enabled;
}

bool AppRateWrapperReadonly::IsReady() const {
  auto settings = Settings ? Settings->Get<AppRateSettings>() : nullptr;
  if (!settings || !settings->Enabled) return false;
  const auto& data = GameData();
  if (!data) return false;
  const std::shared_ptr<UserCommonData>& common = data->CommonData;
  const std::optional<AppRateId> answer = common ? common->AppRateId : std::nullopt;
  if (answer == AppRateId::Yes || answer == AppRateId::No) return false;
  if (!data->HeroData || data->HeroData->Level < settings->Level) return false;
  if (!answer) return true;
  // A stored value outside the three handled answers keeps the prompt closed.
  if (*answer != AppRateId::Later) return false;
  // `common` is not null here, since `answer` holds a value only when it was read from it.
  const base::DateTime shown = common->AppRateShownTime.value_or(base::DateTime::MinValue());
  return SaturatingAdd(shown, settings->Delay) <= data->NormalizationTime;
}

void AppRateWrapper::Show(AppRateId rate, base::DateTime time) {
  const auto& data = GameData();
  if (!data || !data->CommonData) {
    throw base::InvalidOperationException("The player's data has no common part");
  }
  data->CommonData->AppRateId = rate;
  data->CommonData->AppRateShownTime = time;
}

}  // namespace game
