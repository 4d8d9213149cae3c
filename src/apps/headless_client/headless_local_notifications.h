#pragma once

// The device's own pushes on a headless machine, which shows none: each push planned or cancelled
// is logged, and the player's choice of the groups switched off is kept for the run. The client
// registers it only while the application registers no local notification service of its own.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/app/service.h"
#include "game/models/common/notifications/local_notification_service.h"

namespace apps {

class HeadlessLocalNotifications final : public core::Service,
                                         public game::ILocalNotificationService {
 public:
  std::string GetLocalizationKeyForType(game::LocalNotificationTypeId typeId) const override;
  void Distribute(std::shared_ptr<const game::ILocalNotification> notification) override;
  void Schedule(std::shared_ptr<const game::ILocalNotification> notification) override;
  void ScheduleRegular() override;
  void EnableAll() override;
  void Cancel(int32_t id) override;
  void CancelAll() override;
  std::vector<int32_t> Groups() const override { return {}; }
  std::vector<int32_t> Disabled() const override;
  void Save(const std::optional<std::vector<int32_t>>& disabled) override;

 private:
  mutable std::mutex _lock;
  std::vector<int32_t> _disabled;
};

}  // namespace apps
