#pragma once

// The push that calls the player back before an alliance mission ends, one per mission id.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class AllianceMissionExpireSoonNotification final : public BaseLocalNotification {
 public:
  // How long before the mission's end the push falls.
  static constexpr base::TimeSpan DeltaTime =
      base::TimeSpan::FromTicks(5 * base::TimeSpan::TicksPerHour);
  // The push is planned only while more than this is left of the mission.
  static constexpr base::TimeSpan TimeToScheduleLocal =
      base::TimeSpan::FromTicks(10 * base::TimeSpan::TicksPerHour);

  // Where only the id matters (cancelling); due in 5.2 minutes.
  explicit AllianceMissionExpireSoonNotification(int32_t missionId)
      : _missionId(missionId), _delay(base::TimeSpan::FromSeconds(312)) {}
  // Due DeltaTime before the mission's end, `timeLeft` from now.
  AllianceMissionExpireSoonNotification(int32_t missionId, base::TimeSpan timeLeft)
      : _missionId(missionId), _delay(timeLeft - DeltaTime) {}

  int32_t Id() const override {
    return LocalNotificationFlags::AllianceMissionExpireSoon |
           (_missionId & LocalNotificationFlags::IdMask);
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::AllianceMissionExpireSoon;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  int32_t _missionId;
  base::TimeSpan _delay;
};

}  // namespace game
