#pragma once

// The common part of the player's data: account and sign-in times, the app-rating answer and the
// client description. Its timed state is the end of the player's active window, where
// normalization stops.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/ids/app_rate/app_rate_id.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/login/client_info.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserCommonData final : INormalizable<IGameplayModel> {
  base::DateTime RegistrationTime;
  base::DateTime LastActivityTime;  // the last confirmed activity; also set locally
  base::DateTime LastSignInTime;
  std::optional<base::DateTime> LastSignInTimePrev;
  std::optional<game::AppRateId> AppRateId;
  std::optional<base::DateTime> AppRateShownTime;
  std::optional<game::ClientInfo> ClientInfo;

  // True on the first sign-in ever, or when the previous sign-in fell on another UTC day.
  bool IsFirstSignInToday() const noexcept {
    return !LastSignInTimePrev || LastSignInTimePrev->Ticks() / base::TimeSpan::TicksPerDay !=
                                      LastSignInTime.Ticks() / base::TimeSpan::TicksPerDay;
  }

  // Copies all seven members.
  void Update(SpUserWrapper& user, UserCommonData& other);
  int32_t CalcHash() const;
  // An empty event at the stats normalization bound when the normalization time is before it
  // and the bound is not after `time`; otherwise null. LogicException as the bound's reader.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserCommonData, JF(RegistrationTime, "r"), JF(LastActivityTime, "e"),
                   JF(LastSignInTime, "v"), JF(LastSignInTimePrev, "v2"), JF(AppRateId, "rk"),
                   JF(AppRateShownTime, "rs"), JF(ClientInfo, "ci"));
};

}  // namespace game
