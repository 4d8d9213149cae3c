#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"

#include <cmath>
#include <optional>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {
namespace {

// Adds real minutes as the platform does: rounded to whole milliseconds, halves away from zero.
base::DateTime AddMinutes(base::DateTime time, double minutes) {
  const double milliseconds = std::round(minutes * 60000.0);
  // The whole range of times is about 3.2e14 ms; anything beyond (or NaN) is no time at all.
  if (!(std::fabs(milliseconds) <= 4e14)) {
    throw base::ArgumentOutOfRangeException("minutes", "The added minutes are out of range.");
  }
  // Within that range the ticks (4e18 at most) fit without the checked conversion.
  return time +
         base::TimeSpan(static_cast<int64_t>(milliseconds) * base::TimeSpan::TicksPerMillisecond);
}

}  // namespace

UserGameData& SpUserNormalizationWrapper::Data() const {
  if (!GameData()) {
    throw base::InvalidOperationException("The player's normalization has no data record.");
  }
  return *GameData();
}

base::DateTime SpUserNormalizationWrapper::Time() const { return Data().NormalizationTime; }

void SpUserNormalizationWrapper::SetTime(base::DateTime value) { Data().NormalizationTime = value; }

base::DateTime SpUserNormalizationWrapper::StatsNormalizationBoundTime() const {
  // The server's delta is read at the first step of a normalization call; the bound is worked
  // out again when the last activity moves.
  const UserGameData* data = GameData().get();
  std::optional<base::DateTime> activity;
  if (data && data->CommonData) activity = data->CommonData->LastActivityTime;
  return _bound.Get(activity, [this] {
    const auto service = _settings.Get();
    const auto settings = service ? service->Get<NormalizationSettings>() : nullptr;
    if (!settings) {
      throw core::LogicException(
          "The server's normalization settings are missing: the stats normalization bound needs "
          "StatsNormalizationDeltaMinutes.");
    }
    const auto& common = Data().CommonData;
    if (!common) {
      throw core::LogicException(
          "The player's common data is missing: the stats normalization bound needs "
          "LastActivityTime.");
    }
    return AddMinutes(common->LastActivityTime, settings->StatsNormalizationDeltaMinutes);
  });
}

}  // namespace game
