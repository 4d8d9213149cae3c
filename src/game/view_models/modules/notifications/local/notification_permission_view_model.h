#pragma once

// The notification permission popup: one switch per local-notification group. Applying asks
// the platform for the permission when a switch is on; every close stamps the close time and
// switches every group off (the switches decide only whether the permission is asked for). The
// group record is the local notification service's, read and saved through it. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/view_models/modules/notifications/local/notification_permission_popup_navigation.h"
#include "game/view_models/modules/settings/notification_group_item_view_model.h"

namespace game {

class NotificationPermissionViewModel final
    : public core::WindowSimpleViewModel<NotificationPermissionPopupNavigation> {
 public:
  core::Collection<NotificationGroupItemViewModel> NotificationGroupItems;

  VIEW_MODEL(NotificationPermissionViewModel,
             core::WindowSimpleViewModel<NotificationPermissionPopupNavigation>,
             VM_FIELD(NotificationGroupItems), VM_COMMAND(OnApply))

  void OnApply();

 protected:
  // Marks a never-applied record applied with no group off, then fills one switch per group.
  void OnEnabled() override;
  // Stamps the close time and switches every group off.
  void OnClose() override;

 private:
  core::Dep<ILocalNotificationService> _localNotificationService =
      core::PullRequired<ILocalNotificationService>();
  core::Dep<IPushNotificationService> _pushNotificationService =
      core::PullRequired<IPushNotificationService>();
};

}  // namespace game
