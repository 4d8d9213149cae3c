#pragma once

// The base of the local pushes that model code plans: a kind gives its id, type and delay;
// Schedule hands the push to the local notification service. The time service is pulled when
// the push is made and the notification service when it is scheduled (both required), so a push
// is made where they are registered and always with std::make_shared. The push does not hold the
// notification service, which may hold the push.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "game/models/common/notifications/local_notification.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class IGameplayModelReadonly;

// The high bits local push ids are made of: a small number under the custom flag, or a loyalty
// flag with a step in the bits of IdMask.
struct LocalNotificationFlags {
  // The low bits a push kind may fill with a number of its own (a bench's object type id).
  static constexpr int32_t IdMask = 262143;                             // the low 18 bits
  static constexpr int32_t CustomFlag = 33554432;                       // bit 25
  static constexpr int32_t CraftingFinished = 268435456;                // bit 28
  static constexpr int32_t CraftingFinishedReminder = 805306368;        // bits 28 and 29
  static constexpr int32_t LoyaltyRewardAvailable = 134217728;          // bit 27
  static constexpr int32_t LoyaltyRewardAvailableReminder = 150994944;  // bits 27 and 24
  static constexpr int32_t SessionChestAvailableToOpen = 33554450;      // CustomFlag | 18
  static constexpr int32_t ReactivateUserOn2Day = CustomFlag | 1;
  static constexpr int32_t ReactivateUserOn3Day = CustomFlag | 2;
  static constexpr int32_t ReactivateUserOn5Day = CustomFlag | 3;
  static constexpr int32_t ReactivateUserOn7Day = CustomFlag | 5;  // a number no other flag uses
  static constexpr int32_t ReactivateUserOn28Day = CustomFlag | 4;
  static constexpr int32_t LocationRefreshed = CustomFlag | 6;
  static constexpr int32_t UserArrivedOnLocation = CustomFlag | 7;
  static constexpr int32_t LocationRefreshedDaily = CustomFlag | 12;
  static constexpr int32_t CaravanEventNotification = CustomFlag | 8;
  static constexpr int32_t ChallengeCardIsAvailableToOpen = CustomFlag | 9;
  static constexpr int32_t ChallengeCardDaily = CustomFlag | 10;
  static constexpr int32_t NewAllianceMissionAvailable = CustomFlag | 14;
  static constexpr int32_t AllianceMissionExpireSoon = CustomFlag | 15;
  static constexpr int32_t NewFactionEventAvailable = CustomFlag | 16;
  static constexpr int32_t FactionEventExpireSoon = CustomFlag | 17;
  static constexpr int32_t DailyChallengesRefresh = CustomFlag | 19;
  static constexpr int32_t BedReady = CustomFlag | 11;

  // Registers and returns `flag`: fails with "Mask changed the flag." when it has a bit of
  // IdMask and with "Flag has already been added." when it is registered. Thread-safe; the
  // five flags without a number of their own are registered once, before the first use.
  static int32_t Set(int32_t flag);
  // The registered flags, in the order they were set.
  static std::vector<int32_t> Flags();
};

class BaseLocalNotification : public ILocalNotification,
                              public std::enable_shared_from_this<BaseLocalNotification> {
 public:
  std::optional<std::string> Message() const override { return _message; }
  void SetMessage(std::optional<std::string> message) { _message = std::move(message); }

  // Hands the push to the local notification service, which plans it on the main thread.
  virtual void Schedule(const IGameplayModelReadonly& /*model*/) {
    const core::Dep<ILocalNotificationService> service =
        core::PullRequired<ILocalNotificationService>();
    service->Distribute(shared_from_this());
  }
  // Withdraws the planned push with this id, on the main thread (tag "LocalNotification.Cancel"),
  // and logs "Local notification {0} canceled." with the type's name there.
  void Cancel() const;

 protected:
  BaseLocalNotification() = default;

  core::Dep<ITimeService> Time = core::PullRequired<ITimeService>();

 private:
  std::optional<std::string> _message;
};

}  // namespace game
