#pragma once

// A push the device shows by itself at a planned time, as model code plans it.

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"

namespace game {

enum class LocalNotificationTypeId : int32_t {
  ReactivateUserOn2Day = 0,
  ReactivateUserOn3Day = 1,
  ReactivateUserOn5Day = 2,
  ReactivateUserOn7Day = 3,
  ReactivateUserOn28Day = 4,
  LocationRefreshed = 10,
  CraftingFinished = 12,
  UserArrivedOnLocation = 13,
  CaravanEventNotification = 14,
  ChallengeCardIsAvailableToOpen = 15,
  LoyaltyRewardAvailable = 16,
  BedReady = 17,
  NewAllianceMissionAvailable = 18,
  AllianceMissionExpireSoon = 19,
  NewFactionEventAvailable = 20,
  FactionEventExpireSoon = 21,
  SessionChestAvailable = 22,
  DailyChallengesRefresh = 23,
};

// The value's name, or its number when it has none.
std::string ToString(LocalNotificationTypeId type);

class ILocalNotification {
 public:
  virtual ~ILocalNotification() = default;

  // At most one planned push per id.
  virtual int32_t Id() const = 0;
  virtual LocalNotificationTypeId TypeId() const = 0;
  // From now.
  virtual base::TimeSpan Delay() const = 0;
  // None: the type's text is used.
  virtual std::optional<std::string> Message() const = 0;
};

}  // namespace game
